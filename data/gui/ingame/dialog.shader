// Dialog frame with a gold double rim, 20-pixel borders; drawn as a nine-slice frame, blended by its alpha.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/ingame/dialog.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
