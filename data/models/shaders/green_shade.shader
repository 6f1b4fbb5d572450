// green, shade faces: flat colour without a light, lit by one light; depth tested.
SHADER_BEGIN
TYPE ENTITY
SHADER_BEGIN
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 31 118 43 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
SHADER_BEGIN
{
  { EnableVertexArray  EnableNormalArray  Blend one zero  Enable lighting  EnableLight 0
    MaterialAmbient 50 190 70 255  MaterialDiffuse 50 190 70 255
    MaterialSpecular 60 60 60 255  MaterialShininess 24 }
  { SetVertexArray mesh.coords  SetNormalArray mesh.normals }
  { Draw }
  { DisableVertexArray  DisableNormalArray  DisableLight 0  Disable lighting }
}
SHADER_END
SHADER_END
