#pragma once

class GridWidget;

// Centres a dialog across the play area, left of the HUD column, narrowed to
// fit it where the window is too small for its own width.
void CentreInPlayArea(GridWidget& dialog, float screenWidth);
