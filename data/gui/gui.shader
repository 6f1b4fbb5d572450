// The GUI's one render item, drawn in the overlay pass over the scene: its
// command hands the drawing to the item's owner, the GUI drawer, which draws
// every window through a list of its own in the same pass.
SHADER_BEGIN
PASS 2D_OVERLAY
{
  { }
  { }
  { OwnerDraw 0 }
  { }
}
SHADER_END
