// blue, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 37 68 143 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
