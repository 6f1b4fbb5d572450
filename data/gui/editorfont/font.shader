// Editor text drawn over everything, blended by the glyph coverage; the
// text object draws its queued strings at OwnerDraw.
SHADER_BEGIN
PASS 2D_OVERLAY
LoadTexture data/gui/editorfont/font.tex
{
  { Enable texture2d  BindTexture 0  Blend src_alpha one_minus_src_alpha }
  { }
  { OwnerDraw 0 }
  { Disable texture2d }
}
SHADER_END
