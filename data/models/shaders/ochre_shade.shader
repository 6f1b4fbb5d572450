// ochre, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 99 74 19 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
