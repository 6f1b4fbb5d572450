// iron, lit faces: flat colour without a light, lit by one light; depth tested.
SHADER_BEGIN
TYPE ENTITY
SHADER_BEGIN
{
  { EnableVertexArray  Blend one zero }
  { SetVertexArray mesh.coords }
  { SetStaticColor 91 94 107 255  EnableStaticColor  Draw }
  { DisableVertexArray }
}
SHADER_END
SHADER_BEGIN
{
  { EnableVertexArray  EnableNormalArray  Blend one zero  Enable lighting  EnableLight 0
    MaterialAmbient 70 72 82 255  MaterialDiffuse 70 72 82 255
    MaterialSpecular 60 60 60 255  MaterialShininess 24 }
  { SetVertexArray mesh.coords  SetNormalArray mesh.normals }
  { Draw }
  { DisableVertexArray  DisableNormalArray  DisableLight 0  Disable lighting }
}
SHADER_END
SHADER_END
