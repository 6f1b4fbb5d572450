// plum, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 74 25 81 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
