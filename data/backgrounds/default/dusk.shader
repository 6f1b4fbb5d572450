// The dusk backdrop, painted by tools/backdrops/dusk.txs; drawn first, under everything.
SHADER_BEGIN
TYPE ENTITY
PASS SKY
LoadTexture data/backgrounds/default/dusk.tex
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0  Blend one zero
    SetTextureEnv texture_env_mode replace }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { SetStaticColor 255 255 255 255  EnableStaticColor  Draw }
  { DisableTextureArray  DisableVertexArray  Disable texture2d  SetTextureEnv texture_env_mode modulate }
}
SHADER_END
