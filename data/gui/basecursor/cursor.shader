// The mouse pointer, a 32 x 32 arrow whose tip is the picture's top-left
// corner, blended over everything.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/basecursor/cursor.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
