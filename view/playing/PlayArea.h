#pragma once

class GridWidget;

// The width of the play area, left of the HUD column, on a window that wide.
int PlayAreaWidth(float screenWidth);

// Centres a dialog across the play area, left of the HUD column, narrowed to
// fit it where the window is too small for its own width.
void CentreInPlayArea(GridWidget& dialog, float screenWidth);
