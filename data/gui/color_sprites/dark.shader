// Nearly opaque dark veil behind panels: one flat colour, no texture.
SHADER_BEGIN
PASS 2D_OVERLAY
CreateVariable col FLOAT4 8 10 24 200
{
  { Blend src_alpha one_minus_src_alpha  EnableVertexArray }
  { SetVertexArray mesh.coords }
  { SetStaticColorFromVariable col  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
