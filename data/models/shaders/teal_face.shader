// teal, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 30 170 160 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
