#pragma once
#include "gui/Button.h"

class GuiFrame;
class MenuDrawer;
class Model;
class Sprite;
class TextObject;

// One tile of the menu's level list: the level's picture from the atlas, a
// frame, its number, a lock while the current player has not reached it
// (the player's own levels are always open) and a highlight when selected
// or under the pointer. A button, so the menu hears its clicks.
class LevelWidget : public Button {
public:
    static const char* const kName;

    LevelWidget(Model* model, int levelIndex, MenuDrawer* drawer);
    ~LevelWidget() override;

    // Locked without a current profile, or when its reached level is below
    // this tile's index and the level is not one of the player's own: the
    // first level is open to every player.
    bool IsLocked() const;
    // The tile through the menu drawer kept at construction, whatever drawer
    // is passed, then the button look of the drawer that is passed.
    void Draw(GuiDrawer& drawer) override;
    // Picture, frame, highlight, lock and number, each drawn at once.
    void DrawTile(GuiFrame& levelFrame, GuiFrame& highlight, Sprite& lock, TextObject& text);

    int GetLevelIndex() const { return m_levelIndex; }

    bool selected = false;

private:
    int m_levelIndex;
    Model* m_model;
    MenuDrawer* m_drawer;
};
