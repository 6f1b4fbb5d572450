#pragma once
#include "core/String.h"

#include <memory>

class Game;
class GridWidget;
class QalGuiDrawerBase;
class ScrollList;
class TextWidget;
class Theme;
class Widget;
class WidgetListener;

// The brick editor's panel: a window as large as the screen whose right
// column holds, each under its title, the group bar (a button a group), the
// brick-type palette, the drop-item list (hidden at first) and the button
// bar (the editing buttons, the save status, and spinners bound into the
// level's background, music and speed). The listener hears every button
// and entry; the panel acts on none of them.
//
// Who owns what: Build hands the window to the caller in a holder, and the
// caller places it in its window stack, which owns it from then on; every
// widget in it belongs to its container, as the toolkit has it. The panel
// deletes nothing: the plain pointers it gives out are the window's widgets,
// good while the window is.
class EditorPanel {
public:
    // The listener, game and theme outlive the panel's window; none is
    // owned. Without a game the palette has no entries and the bar no
    // spinners.
    EditorPanel(WidgetListener& listener, Game* game, const Theme& theme);
    EditorPanel(const EditorPanel&) = delete;
    EditorPanel& operator=(const EditorPanel&) = delete;

    // The window, laid out, bound to the drawer's skin; the palette marks
    // the type in hand and the group bar leaves out the current group.
    std::unique_ptr<GridWidget> Build(QalGuiDrawerBase& drawer, int typeInHand, int currentGroup);
    // Fills the palette again from the game's brick types as they are now,
    // still marking the type in hand, and lays the window out again.
    void RebuildPalette(int typeInHand);
    // Shows every group button; the group's own one is made inactive, which
    // marks it as the current group's.
    void ShowCurrentGroup(int group);
    void ShowDropItems(bool shown);
    // Beside "Save": "Saved" or "Failed".
    void ShowSaveResult(bool saved);

    // The brick type a clicked palette entry stands for; -1 for any other
    // widget.
    int PaletteTypeOf(const Widget& clicked) const;
    bool IsDropItem(const Widget& clicked) const;
    // The group whose button has this name; -1 for any other name.
    static int GroupOfButton(const String& name);

    // Widgets of the window; null before Build.
    GridWidget* Window() const { return m_window; }
    TextWidget* SaveStatus() const { return m_saveStatus; }
    ScrollList* Palette() const { return m_palette; }
    ScrollList* DropItemList() const { return m_dropItemList; }

private:
    void FillPalette(int typeInHand);
    std::unique_ptr<GridWidget> BuildButtonBar();
    std::unique_ptr<GridWidget> BuildGroupBar();
    std::unique_ptr<ScrollList> BuildDropItemList();

    WidgetListener& m_listener;
    Game* m_game;
    const Theme& m_theme;
    GridWidget* m_window = nullptr;
    GridWidget* m_groupBar = nullptr;
    TextWidget* m_saveStatus = nullptr;
    ScrollList* m_palette = nullptr;
    ScrollList* m_dropItemList = nullptr;
};
