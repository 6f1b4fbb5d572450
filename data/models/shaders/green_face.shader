// green, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 50 190 70 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
