// The studio's logo on the splash screen: three waves over the name. Faded by the sprite's colour.
SHADER_BEGIN
PASS 2D_OVERLAY
CreateVariable col FLOAT4 255 255 255 255
LoadTexture data/gui/mainmenu/logos/ondrovan.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { SetVariable col AUXVECTOR 0  SetStaticColorFromVariable col  EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
