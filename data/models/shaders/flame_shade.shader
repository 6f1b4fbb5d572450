// flame, shade faces: glowing, added onto what lies behind.
SHADER_BEGIN
TYPE ENTITY
PASS PARTICLE
{
  { EnableVertexArray  Blend src_alpha one }
  { SetVertexArray mesh.coords }
  { SetStaticColor 158 93 25 200  EnableStaticColor  Draw }
  { DisableVertexArray  Blend one zero }
}
SHADER_END
