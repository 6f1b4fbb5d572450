// violet, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 140 90 240 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
