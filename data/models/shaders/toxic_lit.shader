// toxic, lit faces: glowing, added onto what lies behind.
SHADER_BEGIN
TYPE ENTITY
PASS PARTICLE
{
  { EnableVertexArray  Blend src_alpha one }
  { SetVertexArray mesh.coords }
  { SetStaticColor 195 255 104 200  EnableStaticColor  Draw }
  { DisableVertexArray  Blend one zero }
}
SHADER_END
