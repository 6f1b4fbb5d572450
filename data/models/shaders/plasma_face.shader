// plasma, face faces: glowing, added onto what lies behind.
SHADER_BEGIN
TYPE ENTITY
PASS PARTICLE
{
  { EnableVertexArray  Blend src_alpha one  SetStaticColor 120 200 255 200 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray  Blend one zero }
}
SHADER_END
