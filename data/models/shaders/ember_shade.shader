// ember, shade faces: glowing, added onto what lies behind.
SHADER_BEGIN
TYPE ENTITY
PASS PARTICLE
{
  { EnableVertexArray  Blend src_alpha one  SetStaticColor 158 50 19 200 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray  Blend one zero }
}
SHADER_END
