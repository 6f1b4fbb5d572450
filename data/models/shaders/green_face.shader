// green, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero  SetStaticColor 50 190 70 255 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray }
}
SHADER_END
