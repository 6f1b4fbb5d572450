// violet, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero  SetStaticColor 140 90 240 255 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray }
}
SHADER_END
