// The loading clock's minute hand with the centre cap, drawn over the hour hand.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/loading/minute.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
