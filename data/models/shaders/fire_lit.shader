// fire, lit faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 255 124 26 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
