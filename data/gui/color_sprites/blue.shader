// Translucent blue, for selections and highlights: one flat colour, no texture.
SHADER_BEGIN
PASS 2D_OVERLAY
{
  { Blend src_alpha one_minus_src_alpha  EnableVertexArray }
  { SetVertexArray mesh.coords }
  { SetStaticColor 40 110 220 150  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
