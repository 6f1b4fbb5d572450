/*
 * Keeps dialogs within the play column, clear of the HUD.
 */
#include "view/playing/PlayArea.h"

#include "gui/GridWidget.h"
#include "gui/GuiDrawing.h"
#include "view/playing/GameHud.h"

int PlayAreaWidth(float screenWidth)
{
    return int(screenWidth * (1.0f - GameHud::kColumnShare));
}

void CentreInPlayArea(GridWidget& dialog, float screenWidth)
{
    constexpr int kMargin = 8;
    const int playWidth = PlayAreaWidth(screenWidth) - kMargin;
    // With a play area of 600, playWidth is 592, the dialog shrinks to 576 and x becomes 16.
    if (dialog.width > playWidth - 2 * kMargin) {
        dialog.width = playWidth - 2 * kMargin;
        dialog.Layout();
    }
    CentreWidget(dialog);
    dialog.x = kMargin + (playWidth - dialog.width) / 2;
}
