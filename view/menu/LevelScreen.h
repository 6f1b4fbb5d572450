#pragma once
#include "view/menu/MenuWindow.h"

class CheckBox;
class LevelWidget;
class Menu;
class ScrollList;
class TextWidget;

// The level selection: a tile for every level of the list, four to a row,
// the difficulty, and the ways to start, edit or make a level. A click on
// an open tile selects it, a click on the selected one starts it.
class LevelScreen : public MenuWindow {
public:
    static const char* const kSelectLevel;
    static const char* const kLevelNotLoaded;
    static const char* const kLevelNotMade;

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

private:
    void AddTile(GridWidget& row, unsigned column, int levelIndex);
    void OnTile(Widget& tile);
    struct Action {
        const char* name;
        const char* caption;
        Handler handler;
    };
    // Two buttons, one above the other.
    GridWidget* MakeButtonPair(const String& name, const Action (&actions)[2]);
    // A new empty level at the end of the list, saved with the list, and
    // selected; a level file that cannot be written adds nothing, and the
    // heading says so.
    void OnNew();
    // A labelled box whose click sets the menu's difficulty to the factor.
    GridWidget* MakeDifficultyOption(const String& name, const String& label, CheckBox*& box, float factor);

    Menu& m_menu;
    TextWidget* m_heading;
    ScrollList* m_list;
    LevelWidget* m_selected = nullptr;
    CheckBox* m_easy = nullptr;
    CheckBox* m_medium = nullptr;
    CheckBox* m_hard = nullptr;
};
