// amber, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 158 124 56 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
