// rust, lit faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 221 78 39 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
