// acid, shade faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero  SetStaticColor 81 158 31 255 }
  { SetVertexArray mesh.coords }
  { Draw }
  { DisableVertexArray }
}
SHADER_END
