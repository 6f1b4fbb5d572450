// The sky behind the loading clock and the menu, drawn under its node's
// world matrix. It is opaque and drawn first: no blending, no depth, and the
// texture replaces the colour rather than being multiplied by white.
SHADER_BEGIN TYPE ENTITY
PASS SKY
LoadTexture data/backgrounds/gradients/clouds.tex
{
    { Blend one zero  Enable texture2d  BindTexture 0  SetTextureEnv texture_env_mode replace
      EnableVertexArray  EnableTextureArray }
    { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
    { Draw }
    { DisableVertexArray  DisableTextureArray  Disable texture2d  SetTextureEnv texture_env_mode modulate }
}
SHADER_END
