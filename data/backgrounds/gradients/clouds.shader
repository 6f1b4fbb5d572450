// The sky behind the loading clock and the menu, drawn under its node's
// world matrix. Its picture is painted by a texture script once, when the
// shader loads. It is opaque and drawn first: no blending, no depth, and the
// texture replaces the colour rather than being multiplied by white.
SHADER_BEGIN TYPE ENTITY
PASS SKY
SCRIPTED_TEXTURE
LOAD_TEXTURE_SCRIPT 0 data/backgrounds/gradients/clouds.texscript
RUN_TEXTURE_SCRIPT 0 0
{
    { Blend one zero  Enable texture2d  BindTexture 0  SetTextureEnv texture_env_mode replace
      EnableVertexArray  EnableTextureArray }
    { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
    { Draw }
    { DisableVertexArray  DisableTextureArray  Disable texture2d  SetTextureEnv texture_env_mode modulate }
}
SHADER_END
