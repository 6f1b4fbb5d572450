// acid, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 81 158 31 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
