// The 10 x 10 atlas of level pictures shown on the level tiles.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/levels.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
