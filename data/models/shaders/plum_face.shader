// plum, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 120 40 130 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
