// fire, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 158 59 12 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
