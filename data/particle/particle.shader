// Camera-facing quads in world space, coloured per vertex and added to
// what lies behind them: sparks, snow and glows. They test the depth but do
// not write it, so overlapping quads all show.
SHADER_BEGIN
PASS PARTICLE
{
  { Disable cull  DisableDepthMask  Blend src_alpha one  EnableVertexArray  EnableColorArray }
  { SetVertexArray mesh.coords  SetColorArray mesh.colors }
  { Draw }
  { DisableVertexArray  DisableColorArray  EnableDepthMask }
}
SHADER_END
