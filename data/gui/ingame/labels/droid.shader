// The droid timer's label strip: the title strip with its power-up's icon in the left border (30 pixels).
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/ingame/labels/droid.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha  EnableVertexArray  EnableTextureArray }
  { SetVertexArray mesh.coords  SetTextureArray mesh.textureCoords1 }
  { EnableStaticColor  Draw }
  { DisableVertexArray  DisableTextureArray  Disable texture2d }
}
SHADER_END
