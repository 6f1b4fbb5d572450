// The menu's balloons: the soft glow of the particles, coloured per vertex
// and added to the sky. Nothing but the sky lies behind them, so they test no
// depth: the menu then needs no depth buffer at all.
SHADER_BEGIN
PASS PARTICLE
LoadTexture data/particle/glow.tex
{
  { Disable cull  Disable depth_test  DisableDepthMask  Enable texture2d  BindTexture 0  Blend src_alpha one
    EnableVertexArray  EnableColorArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetColorArray mesh.colors  SetTextureArray mesh.textureCoords1 }
  { Draw }
  { DisableVertexArray  DisableColorArray  DisableTextureArray  Disable texture2d  EnableDepthMask  Enable depth_test }
}
SHADER_END
