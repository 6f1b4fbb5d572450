// Every solid brick, from the palette texture: one mesh whose faces take their colour
// from the texel their texture coordinates name. Without a light the palette's face,
// top and side shades are drawn flat; with the scene's light the colour is lit by the
// face normals. Depth tested.
// The bricks of one run are joined into world-space meshes drawn from vertex buffers.
SHADER_BEGIN
TYPE ENTITY
MERGE true
SHADER_BEGIN
LoadTexture data/models/bricks/palette_flat.tex
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0
    SetTextureEnv texture_env_mode replace  Blend one zero }
  { BindBuffer  BindElementBuffer  SetBufferedVertexArray  SetBufferedTextureArray mesh.textureCoords1 }
  { BufferDraw }
  { UnbindBuffer  DisableVertexArray  DisableTextureArray  SetTextureEnv texture_env_mode modulate  Disable texture2d }
}
SHADER_END
SHADER_BEGIN
LoadTexture data/models/bricks/palette_lit.tex
{
  { EnableVertexArray  EnableNormalArray  EnableTextureArray  Enable texture2d  BindTexture 0
    SetTextureEnv texture_env_mode combine  SetTextureEnv combine_rgb modulate  SetTextureEnv rgb_scale 2
    Blend one zero  Enable lighting  EnableLight 0
    MaterialAmbient 127.5 127.5 127.5 255  MaterialDiffuse 127.5 127.5 127.5 255
    MaterialSpecular 60 60 60 255  MaterialShininess 24 }
  { BindBuffer  BindElementBuffer  SetBufferedVertexArray  SetBufferedNormalArray  SetBufferedTextureArray mesh.textureCoords1 }
  { BufferDraw }
  { UnbindBuffer  DisableVertexArray  DisableNormalArray  DisableTextureArray  DisableLight 0  Disable lighting
    SetTextureEnv rgb_scale 1  SetTextureEnv texture_env_mode modulate  Disable texture2d }
}
SHADER_END
SHADER_END
