// magenta, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 124 37 124 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
