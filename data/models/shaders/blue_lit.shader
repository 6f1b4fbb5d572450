// blue, lit faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 78 143 255 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
