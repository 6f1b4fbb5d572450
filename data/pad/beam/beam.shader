// Beam strips in world space, coloured per vertex and added to what lies
// behind them; they test the depth but do not write it.
SHADER_BEGIN
PASS PARTICLE
{
  { Disable cull  DisableDepthMask  Blend src_alpha one  EnableVertexArray  EnableColorArray }
  { SetVertexArray mesh.coords  SetColorArray mesh.colors }
  { Draw }
  { DisableVertexArray  DisableColorArray  EnableDepthMask }
}
SHADER_END
