// smoke, lit faces: see-through, drawn after the solid meshes.
SHADER_BEGIN
TYPE ENTITY
PASS TRANSPARENT_MESH
{
  { EnableVertexArray  Blend src_alpha one_minus_src_alpha }
  { SetVertexArray mesh.coords }
  { SetStaticColor 234 234 247 120  EnableStaticColor  Draw }
  { DisableVertexArray  Blend one zero }
}
SHADER_END
