// The sky behind the loading clock, drawn under its node's world matrix. Its
// picture is painted by a texture script once, when the shader loads.
SHADER_BEGIN TYPE ENTITY
SCRIPTED_TEXTURE
LOAD_TEXTURE_SCRIPT 0 data/backgrounds/gradients/clouds.texscript
RUN_TEXTURE_SCRIPT 0 0
{
    { Enable texture2d  BindTexture 0  EnableVertexArray  EnableTextureArray }
    { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
    { Draw }
    { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
