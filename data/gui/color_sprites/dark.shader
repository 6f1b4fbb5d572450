// Nearly opaque dark veil behind panels: one flat colour, no texture.
SHADER_BEGIN
PASS 2D_OVERLAY
{
  { Blend src_alpha one_minus_src_alpha  EnableVertexArray }
  { SetVertexArray mesh.coords }
  { SetStaticColor 8 10 24 200  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
