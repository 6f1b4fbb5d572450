// acid, lit faces: flat colour, depth tested.
SHADER_BEGIN
TYPE ENTITY
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 169 255 65 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
