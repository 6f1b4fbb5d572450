#pragma once
#include "view/menu/MenuWindow.h"

#include <filesystem>
#include <map>
#include <string>

class CheckBox;
class LevelWidget;
class Menu;
class ScrollList;
class TextWidget;

// The level selection: a tile for every level of the list, four to a row,
// the pack of the level under the pointer (else of the selected one), the
// difficulty, and the ways to start, edit or make a level. A click on an
// open tile selects it, a click on the selected one starts it; a click on a
// locked one, or a start of it, says that it is locked, and a start of a
// level with no brick to break says so.
class LevelScreen : public MenuWindow {
public:
    static const char* const kSelectLevel;
    static const char* const kLevelNotLoaded;
    static const char* const kLevelNotMade;
    static const char* const kLevelLocked;
    static const char* const kLevelWithoutBricks;

    explicit LevelScreen(Menu& menu);

    // The heading: its title, or why the level did not start.
    void SetHeading(const char* text);
    // The difficulty boxes from the menu's difficulty, when it is one of theirs.
    void UpdateDifficulty();
    // The selected level's index in the list, or -1.
    int GetSelectedIndex() const;
    LevelWidget* GetSelected() const { return m_selected; }
    ScrollList* GetList() const { return m_list; }
    // Back, and Escape: the main screen.
    void Leave();
    // The pack line follows the pointer before the screen is drawn.
    void Draw(GuiDrawer& drawer) override;
    // Shown, the tiles of levels saved since they were painted show the
    // saved files.
    void Show() override;

private:
    void AddTile(GridWidget& row, unsigned column, int levelIndex);
    void OnTile(Widget& tile);
    // The tile under the pointer, else the selected one; null for neither.
    const LevelWidget* TileInView() const;
    struct Action {
        const char* name;
        const char* caption;
        Handler handler;
    };
    // Paints the tile of every level whose per-user copy changed since its
    // tile was painted (the shipped pictures show the shipped files); not
    // while a game runs, whose pools the painting would share.
    void PaintSavedLevels();
    // Two buttons, one above the other.
    GridWidget* MakeButtonPair(const String& name, const Action (&actions)[2]);
    // A new empty level at the end of the list, in the player's own pack,
    // saved with the list, and selected; a level file that cannot be
    // written adds nothing, and the heading says so.
    void OnNew();
    // A labelled box whose click sets the menu's difficulty to the factor.
    GridWidget* MakeDifficultyOption(const String& name, const String& label, CheckBox*& box, float factor);

    Menu& m_menu;
    TextWidget* m_heading;
    TextWidget* m_pack;
    ScrollList* m_list;
    LevelWidget* m_selected = nullptr;
    CheckBox* m_easy = nullptr;
    CheckBox* m_medium = nullptr;
    CheckBox* m_hard = nullptr;
    // The per-user level copies painted, with the time of the file painted.
    std::map<std::string, std::filesystem::file_time_type> m_painted;
};
