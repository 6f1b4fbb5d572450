// Every solid brick, from the palette texture: one mesh whose faces take their colour
// from the texel their texture coordinates name. Without a light the palette's face,
// top and side shades are drawn flat; with the scene's light the colour is lit by the
// face normals. Depth tested.
// Each brick drawn on its own from client arrays, for drivers without vertex buffers.
SHADER_BEGIN
TYPE ENTITY
SHADER_BEGIN
LoadTexture data/models/bricks/palette_flat.tex
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0
    SetTextureEnv texture_env_mode replace  Blend one zero }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableTextureArray  SetTextureEnv texture_env_mode modulate  Disable texture2d }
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
  { SetVertexArray mesh.coords  SetNormalArray mesh.normals  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableNormalArray  DisableTextureArray  DisableLight 0  Disable lighting
    SetTextureEnv rgb_scale 1  SetTextureEnv texture_env_mode modulate  Disable texture2d }
}
SHADER_END
SHADER_END
