/*
 * Builds the menu's first window, a welcome line and a player change above an inner grid of
 * buttons, and keeps its changing parts current. The buttons mostly pass straight to the Menu,
 * which shows and hides the screens. "Continue game" moves in and out of the grid as a saved game
 * comes and goes, and its parent tells which state holds.
 */
#include "view/menu/MainScreen.h"

#include "game/Model.h"
#include "gui/Button.h"
#include "gui/TextWidget.h"
#include "view/menu/Menu.h"
#include "view/menu/MenuLayout.h"

namespace {

const char* const kTitle = "Main Menu";

} // namespace

const char* const MainScreen::kSavedLevelWithoutBricks = "The level has no bricks";

MainScreen::MainScreen(Menu& menu) : MenuWindow("uberMain", 0, 0, 300, 368, 3, 1), m_menu(menu)
{
    SetColumns(*this, {{1.0f}});
    SetRows(*this, {{0, 32}, {0, 20, 0, 6}, {1.0f}});
    m_playerName = PutText(*this, 0, 0, "ubermain.playerName", "Welcome ...", 34, 0, 400, 20);
    PutAction(*this, 1, 0, "main.changeUser", "If this is not you click here",
              MemberCallback(&m_menu, &Menu::OpenProfileHandler));
    m_buttons = new GridWidget("main", 0, 0, 300, 294, 9, 1);
    GridWidget& inner = *m_buttons;
    SetColumns(inner, {{1.0f, 7, 7, 0}});
    // Row 3 is "Continue game"; ShowContinueWhenSaved uses the same row number and its height of
    // 32, so change them together.
    SetRows(inner, {{0, 32}, {0, 0, 0, 7}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 0, 24}});
    m_heading = PutText(inner, 0, 0, "main.heading", kTitle, 18, 144, 400, 20);
    RefreshWelcome();
    PutAction(inner, 2, 0, "main.start", "Start game", [this] {
        m_menu.HideMainScreens();
        m_menu.ShowLevelSelection();
    });
    // The game saved when the player last quit: its level starts again
    // with the lives and score it began with.
    m_continue = PutAction(inner, 3, 0, "main.load", "Continue game", MemberCallback(&m_menu, &Menu::ContinueSavedGame));
    PutAction(inner, 4, 0, "main.settings", "Options", [this] { m_menu.LeaveMainScreensFor(Menu::Screen::Options); });
    PutAction(inner, 5, 0, "main.highscore", "Highscores", MemberCallback(this, &MainScreen::OnHighscores));
    PutAction(inner, 6, 0, "main.credits", "Help", [this] { m_menu.LeaveMainScreensFor(Menu::Screen::Help); });
    // The row left free holds the way into the level editor.
    PutAction(inner, 7, 0, "main.editor", "Level Editor", [this] { m_menu.EditLevel(true); });
    PutAction(inner, 8, 0, "main.quit", "Quit", MemberCallback(&m_menu, &Menu::RequestExit));
    SetCell(2, 0, m_buttons, 0);
}

MainScreen::~MainScreen()
{
    // Out of the grid the button has no parent to delete it. This body runs before the base
    // destructor, so the parent can still be asked.
    if (!m_continue->GetParent())
        Widget::Delete(m_continue);
}

void MainScreen::RefreshWelcome()
{
    Model* model = m_menu.GetModel();
    const Profile* profile = model ? model->GetCurrentProfile() : nullptr;
    m_playerName->text = profile ? "Welcome " + profile->name : String("Welcome");
}

void MainScreen::ShowContinueWhenSaved()
{
    const bool saved = m_menu.HasSavedGame();
    const bool offered = m_continue->GetParent() == m_buttons;
    // Menu::Update calls this every frame; the layout is redone only on a change.
    if (saved == offered)
        return;
    if (saved) {
        m_buttons->SetCell(3, 0, m_continue, 0);
        // The button takes the screen's present state, so one put back while the screen is hidden
        // does not appear alone.
        if (IsActive())
            m_continue->Show();
        else
            m_continue->Hide();
    } else {
        // Only the cell is emptied: m_continue stays valid for the next saved game.
        m_buttons->SetCell(3, 0, nullptr, 0);
    }
    m_buttons->SetRow(3, 0.0f, saved ? 32 : 0, 0, 0);
    m_buttons->Layout();
}

void MainScreen::SetHeading(const char* text)
{
    m_heading->text = text;
}

void MainScreen::Hide()
{
    MenuWindow::Hide();
    // A message must therefore be set after any hiding: Menu::SavedGameStarted calls
    // ShowMainScreen, which hides this screen first, and only then SetHeading.
    m_heading->text = kTitle;
}

void MainScreen::OnHighscores()
{
    // Filled before it is shown, so the table opens with the current scores.
    m_menu.FillHighscores();
    m_menu.Show(Menu::Screen::Highscores);
    m_menu.HideMainScreens();
}
