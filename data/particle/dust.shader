// Camera-facing quads of the soft round glow drawn over what lies behind
// them, for smoke and debris dust; depth tested, not written.
SHADER_BEGIN
PASS PARTICLE
LoadTexture data/particle/glow.tex
{
  { Disable cull  DisableDepthMask  Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha
    EnableVertexArray  EnableColorArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetColorArray mesh.colors  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableColorArray  DisableTextureArray  Disable texture2d  EnableDepthMask  Blend one zero }
}
SHADER_END
