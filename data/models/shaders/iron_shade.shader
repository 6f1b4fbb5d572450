// iron, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 43 45 51 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
