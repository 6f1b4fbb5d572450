// Every solid brick, by GLSL: the vertex programs read the palette colour that the
// texture coordinate names. Without a light the face, top and side shades are drawn
// flat; with the scene's light the colour is lit by the face normals as the
// fixed-function light 0 would light a material of that colour. Depth tested.
// Each brick drawn on its own from client arrays, for drivers without vertex buffers.
SHADER_BEGIN
TYPE ENTITY
SHADER_BEGIN
LoadGLSL data/models/shaders/brick_flat.vert data/models/shaders/brick.frag
{
  { EnableVertexArray  EnableTextureArray  Blend one zero  EnableGLSL 0 }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableTextureArray  DisableGLSL 0 }
}
SHADER_END
SHADER_BEGIN
LoadGLSL data/models/shaders/brick_lit.vert data/models/shaders/brick.frag
{
  { EnableVertexArray  EnableNormalArray  EnableTextureArray  Blend one zero  EnableLight 0
    MaterialSpecular 60 60 60 255  MaterialShininess 24  EnableGLSL 0 }
  { SetVertexArray mesh.coords  SetNormalArray mesh.normals  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableNormalArray  DisableTextureArray  DisableLight 0  DisableGLSL 0 }
}
SHADER_END
SHADER_END
