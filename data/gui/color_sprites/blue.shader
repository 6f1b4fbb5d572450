// Translucent blue, for selections and highlights: one flat colour, no texture.
SHADER_BEGIN
PASS 2D_OVERLAY
CreateVariable col FLOAT4 40 110 220 150
{
  { Blend src_alpha one_minus_src_alpha  EnableVertexArray }
  { SetVertexArray mesh.coords }
  { SetStaticColorFromVariable col  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
