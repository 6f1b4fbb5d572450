// The glass brick: one see-through mesh in the palette's glass shades, drawn after
// the solid meshes.
SHADER_BEGIN
TYPE ENTITY
PASS TRANSPARENT_MESH
LoadTexture data/models/bricks/palette_flat.tex
{
  { EnableVertexArray  EnableTextureArray  Enable texture2d  BindTexture 0
    SetTextureEnv texture_env_mode replace  Blend src_alpha one_minus_src_alpha }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableTextureArray  SetTextureEnv texture_env_mode modulate  Disable texture2d
    Blend one zero }
}
SHADER_END
