// The aurora backdrop, textured by its script; drawn first, under everything.
// Its picture is only ever drawn larger than it is: filtered without mipmaps.
SHADER_BEGIN
TYPE ENTITY
PASS SKY
SCRIPTED_TEXTURE_MAGNIFIED
LOAD_TEXTURE_SCRIPT 0 data/backgrounds/default/aurora.txs
RUN_TEXTURE_SCRIPT 0 0
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0  Blend one zero
    SetTextureEnv texture_env_mode replace }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { SetStaticColor 255 255 255 255  EnableStaticColor  Draw }
  { DisableTextureArray  DisableVertexArray  Disable texture2d  SetTextureEnv texture_env_mode modulate }
}
SHADER_END
