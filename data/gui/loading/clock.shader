// The loading screen's clock face: ivory dial, bronze bezel, sixty ticks.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/loading/clock.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
