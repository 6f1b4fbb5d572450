// The gold frame round each level tile; a nine-slice frame with 14-pixel borders.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/levelwidget/frame.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
