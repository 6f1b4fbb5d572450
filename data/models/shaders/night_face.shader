// night, face faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero  SetStaticColor 20 24 60 255 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray }
}
SHADER_END
