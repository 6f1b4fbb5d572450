// plum, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero  SetStaticColor 120 40 130 255 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray }
}
SHADER_END
