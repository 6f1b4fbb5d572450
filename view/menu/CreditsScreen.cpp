/*
 * Fills a single column of 13 rows with fixed lines of text and puts a Back button in the last.
 * There are two ways out: the button calls the menu's ShowHelp, while Leave hides this window
 * itself and then asks the menu for the welcome screen. The menu is held by reference, so it has
 * to outlive this window.
 */
#include "view/menu/CreditsScreen.h"

#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

CreditsScreen::CreditsScreen(Menu& menu) : MenuWindow("credits", 0, 0, 450, 464, 13, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f, 0, 17, 17}});
    SetRows(*this, {{0, 32, 0, 7}, {0, 32}, {0, 0}, {0, 32, 5, 0}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 16, 0},
                    {0, 32, 5, 0}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*this, 0, 0, "credits.title", "Credits", 18, 0, 400, 32);
    PutText(*this, 1, 0, "credits.headline", "Kestrine Games", 18, 0, 400, 32);
    PutText(*this, 2, 0, "credits.url", "", 18, 0, 400, 16);
    const char* const makers[] = {"Game design and code: the Vorlix team", "Engine: the Vorlix team",
                                  "Levels: the Vorlix level makers", "Sound and music: made by our own tools"};
    const char* const thanks[] = {"Everyone who played the early levels", "The makers of OpenAL, Ogg Vorbis",
                                  "SDL, zlib and the DejaVu fonts", "and you, for playing!"};
    // One pass fills both blocks: i from 0 to 3 gives rows 3 to 6 for the makers and 8 to 11 for
    // the thanks, which leaves row 7 for the headline between them.
    for (unsigned i = 0; i < 4; ++i) {
        PutText(*this, 3 + i, 0, "credits.row", makers[i], 18, 0, 400, 32);
        PutText(*this, 8 + i, 0, "credits.row", thanks[i], 18, 0, 400, 32);
    }
    PutText(*this, 7, 0, "credits.headline", "Special Thanks to", 18, 0, 400, 32);
    PutAction(*this, 12, 0, "credits.back", "Back", MemberCallback(&m_menu, &Menu::ShowHelp), 18, 200, 32);
}

void CreditsScreen::Leave()
{
    Hide();
    m_menu.Show(Menu::Screen::Welcome);
}
