// gold, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 240 190 40 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
