// Camera-facing quads in world space showing the soft round glow, coloured
// per vertex and added to what lies behind them: sparks, snow and glows.
// They test the depth but do not write it, so overlapping quads all show.
SHADER_BEGIN
PASS PARTICLE
LoadTexture data/particle/glow.tex
{
  { Disable cull  DisableDepthMask  Enable texture2d  BindTexture 0  Blend src_alpha one
    EnableVertexArray  EnableColorArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetColorArray mesh.colors  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableColorArray  DisableTextureArray  Disable texture2d  EnableDepthMask }
}
SHADER_END
