#pragma once

// Each file the editor's drawer needs, and the line its absence logs. The
// lines are kept as the logs have always read them; the font is read from
// its own folder but the line names it under data/.
struct DrawerFileCase {
    const char* file;
    const char* line;
};

inline constexpr DrawerFileCase kDrawerFileCases[] = {
    {"data/gui/gui.shader", "MenuDrawer::Create : Could not load 'data/gui/gui.shader'"},
    {"ZereriData/gui/editorfont/font.bmfont", "MenuDrawer::Create : Could not load 'data/gui/editorfont/font.bmfont'"},
    {"data/gui/basecursor/cursor.shader", "MenuDrawer::Create : Could not load 'gui/basecursor/cursor.shader'"},
    {"data/gui/color_sprites/blue.shader", "MenuDrawer::Create : Could not load 'gui/color_sprites/blue.shader'"},
    {"data/gui/color_sprites/dark.shader", "GameGuiDrawer::Create : Could not load 'gui/color_sprites/dark.shader'"},
};
