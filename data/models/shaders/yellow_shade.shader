// yellow, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 146 130 25 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
