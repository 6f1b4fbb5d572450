// The nebula backdrop, textured by its script.
SHADER_BEGIN
TYPE ENTITY
SCRIPTED_TEXTURE
LOAD_TEXTURE_SCRIPT 0 data/backgrounds/default/nebula.txs
RUN_TEXTURE_SCRIPT 0 0
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0  Blend one zero }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { SetStaticColor 255 255 255 255  EnableStaticColor  Draw }
  { DisableTextureArray  DisableVertexArray  Disable texture2d }
}
SHADER_END
