#include "view/menu/Menu.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "game/Level.h"
#include "game/Model.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GridWidget.h"
#include "gui/GuiDrawing.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/Slider.h"
#include "gui/TextWidget.h"
#include "render/RenderList.h"
#include "sound/SoundManager.h"
#include "view/menu/BonusHelpScreen.h"
#include "view/menu/GameHelpDialog.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/MenuDrawer.h"
#include "view/menu/MenuLayout.h"
#include "view/menu/ProfileHandler.h"
#include "view/menu/ProfileNameDialog.h"
#include "view/menu/ProgressSavedDialog.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Whole percent, rounded: 0.29 stays 29 rather than becoming 28.
int Percent(float fraction)
{
    return int(std::lround(fraction * 100.0f));
}

String Format(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

const int kLevelsPerRow = 4;
const char* const kSelectLevel = "Select Level";
const char* const kLevelNotLoaded = "The level could not be loaded";

} // namespace

Menu* Menu::Create(Model* model, const MenuSettings& settings, int maxSamples, platform::DisplayModes& modes)
{
    Menu* menu = new Menu(model, settings, maxSamples, modes);
    if (!menu->Build()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

Menu::Menu(Model* model, const MenuSettings& settings, int maxSamples, platform::DisplayModes& modes)
    : m_musicVolume(Percent(settings.musicVolume)), m_effectsVolume(Percent(settings.effectsVolume)),
      m_difficulty(settings.difficulty), m_mouseSensitivity(settings.mouseSensitivity),
      m_keySensitivity(settings.keySensitivity), m_model(model), m_view(settings), m_modes(modes),
      m_maxSamples(maxSamples > 8 ? 8 : maxSamples)
{
    // An empty level list leaves nothing to start until a level is made.
    if (m_model && !m_model->levelList.levels.empty())
        m_levelFile = m_model->levelList.levels.front().name;
    SoundManager* sound = SoundManager::Get();
    m_masterVolume = Percent(sound ? sound->GetMasterVolume() : 1.0f);
    m_modes.EnumerateDisplayModesToDesktop(640, 32);
    Set(StateFlags::All);
}

Menu::~Menu()
{
    // The window stack deletes what it holds (the first-start prompt among
    // them); the profile handler joins it only once shown.
    if (m_profileHandler && !m_windows.HasWindow(m_profileHandler))
        Widget::Delete(m_profileHandler);
    // Out of the main screen while nothing is saved.
    if (m_continue && !m_continue->GetParent())
        Widget::Delete(m_continue);
    delete m_drawer;
}

Widget* Menu::Find(const String& name)
{
    for (Widget* window : m_windows.GetWindows())
        if (Widget* found = window->FindByName(name))
            return found;
    return nullptr;
}

bool Menu::IsActive(const Widget* widget) const
{
    return widget && widget->IsActive();
}

void Menu::ShowWidget(Widget* widget)
{
    if (widget)
        widget->Show();
}

void Menu::HideWidget(Widget* widget)
{
    if (widget)
        widget->Hide();
}

void Menu::AddScreen(GridWidget* screen)
{
    m_windows.Push(screen);
    screen->Layout();
    m_drawer->ApplyGfx(*screen);
    CentreWidget(*screen);
    screen->Hide();
}

bool Menu::Build()
{
    if (!m_drawer)
        m_drawer = MenuDrawer::Create(&m_windows);
    if (!m_drawer)
        return false;

    m_profileHandler = new ProfileHandler(m_model);
    m_drawer->ApplyGfx(*m_profileHandler);
    CentreWidget(*m_profileHandler);
    m_profileHandler->SetDoneCallback(MemberCallback(this, &Menu::RefreshWelcome));
    m_profileHandler->Hide();

    m_help = new GameHelpDialog();
    m_drawer->ApplyGfx(*m_help);
    CentreWidget(*m_help);
    m_help->SetBackCallback(MemberCallback(this, &Menu::OnHelpBack));
    m_help->SetBonusesCallback(MemberCallback(this, &Menu::OnHelpBonuses));
    m_help->SetCreditsCallback(MemberCallback(this, &Menu::OnHelpCredits));
    m_help->Hide();
    m_windows.Push(m_help);

    BonusHelpScreen* bonusHelp = new BonusHelpScreen();
    m_drawer->ApplyGfx(*bonusHelp);
    CentreWidget(*bonusHelp);
    bonusHelp->SetBackHandler(MemberCallback(this, &Menu::ShowHelp));
    bonusHelp->Hide();
    m_windows.Push(bonusHelp);
    m_bonusHelp = bonusHelp;

    BuildMain();
    BuildLevels();
    BuildOptions();
    BuildGraphicsOptions();
    BuildSoundOptions();
    BuildGameOptions();
    BuildHighscores();
    BuildInGame();
    BuildSaveNotice();
    BuildCredits();

    m_main->Hide();
    m_progressSaved = new ProgressSavedDialog(m_drawer);
    m_windows.Push(m_progressSaved);
    m_drawer->ApplyGfx(*m_progressSaved);
    CentreWidget(*m_progressSaved);
    m_progressSaved->Hide();
    HideMainScreens();
    ShowMainScreen();
    return true;
}

void Menu::BuildMain()
{
    m_main = new GridWidget("uberMain", 0, 0, 300, 368, 3, 1);
    SetColumns(*m_main, {{1.0f}});
    SetRows(*m_main, {{0, 32}, {0, 20, 0, 6}, {1.0f}});
    m_playerName = PutText(*m_main, 0, 0, "ubermain.playerName", "Welcome ...", 34, 0, 400, 20);
    PutButton(*m_main, 1, 0, "main.changeUser", "If this is not you click here", this);
    GridWidget* inner = new GridWidget("main", 0, 0, 300, 294, 9, 1);
    SetColumns(*inner, {{1.0f, 7, 7, 0}});
    SetRows(*inner,
            {{0, 32}, {0, 0, 0, 7}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 0, 24}});
    PutText(*inner, 0, 0, "main.heading", "Main Menu", 18, 144, 400, 20);
    RefreshWelcome();
    PutButton(*inner, 2, 0, "main.start", "Start game", this);
    // The game saved when the player last quit, with its lives and score.
    m_continue = PutButton(*inner, 3, 0, "main.load", "Continue game", this);
    m_mainButtons = inner;
    PutButton(*inner, 4, 0, "main.settings", "Options", this);
    PutButton(*inner, 5, 0, "main.highscore", "Highscores", this);
    PutButton(*inner, 6, 0, "main.credits", "Help", this);
    // The row left free holds the way into the level editor.
    PutButton(*inner, 7, 0, "main.editor", "Level Editor", this);
    PutButton(*inner, 8, 0, "main.quit", "Quit", this);
    m_main->SetCell(2, 0, inner, 0);
    AddScreen(m_main);
    m_main->y += 30;
    ShowContinueWhenSaved();
}

bool Menu::HasSavedGame() const
{
    return m_model && !m_model->highscoreTable.lastLevel.empty();
}

void Menu::ShowContinueWhenSaved()
{
    if (!m_continue || !m_mainButtons)
        return;
    const bool saved = HasSavedGame();
    const bool offered = m_continue->GetParent() == m_mainButtons;
    if (saved == offered)
        return;
    // The buttons below close up while there is nothing to continue.
    if (saved) {
        m_mainButtons->SetCell(3, 0, m_continue, 0);
        if (m_main->IsActive())
            m_continue->Show();
        else
            m_continue->Hide();
    } else {
        m_mainButtons->SetCell(3, 0, nullptr, 0);
    }
    m_mainButtons->SetRow(3, 0.0f, saved ? 32 : 0, 0, 0);
    m_mainButtons->Layout();
}

void Menu::AddLevelWidget(GridWidget& row, unsigned column, int levelIndex)
{
    LevelWidget* widget = new LevelWidget(m_model, levelIndex, m_drawer);
    widget->AddListener(this);
    row.SetCell(0, column, widget, 0);
    if (m_model && size_t(levelIndex) < m_model->levelList.levels.size() &&
        m_model->levelList.levels[size_t(levelIndex)].name == m_levelFile) {
        // One tile is marked: a level made later takes the mark over.
        if (m_selectedLevel)
            m_selectedLevel->selected = false;
        m_selectedLevel = widget;
        widget->selected = true;
    }
}

namespace {

GridWidget* NewLevelRow()
{
    GridWidget* row = new GridWidget("levels.list.row", 0, 0, 512, 128, 1, kLevelsPerRow);
    SetRows(*row, {{0, 128}});
    SetColumns(*row, {{0, 128}, {0, 128}, {0, 128}, {0, 128}});
    return row;
}

} // namespace

void Menu::BuildLevels()
{
    m_levels = new GridWidget("levels", 0, 0, 575, GetScreenHeight() - 42, 3, 1);
    SetColumns(*m_levels, {{1.0f, 32, 10, 18}});
    SetRows(*m_levels, {{0, 32, 0, 5}, {1.0f}, {0, 96, 5, 18}});
    m_levelHeading = PutText(*m_levels, 0, 0, "levels.heading", kSelectLevel, 18, 144, 580, 20);
    m_levelList = new ScrollList("levels.list", 0, 0, 400, 400, 32.0f, 32.0f);
    m_levelList->AddListener(this);
    const int count = m_model ? int(m_model->levelList.levels.size()) : 0;
    GridWidget* row = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % kLevelsPerRow == 0) {
            row = NewLevelRow();
            m_levelList->AddItem(row);
        }
        AddLevelWidget(*row, unsigned(i % kLevelsPerRow), i);
    }
    m_levelList->SetScroll(0.0f);
    m_levels->SetCell(1, 0, m_levelList, 0);

    GridWidget* buttons = new GridWidget("levels.buttons", 0, 0, 0, 0, 1, 3);
    SetRows(*buttons, {{1.0f}});
    SetColumns(*buttons, {{0.33f, 0, 50, 30}, {0.34f}, {0.33f, 0, 30, 50}});
    GridWidget* difficulty = new GridWidget("levels.difficultyButtons", 0, 0, 200, 96, 3, 1);
    SetRows(*difficulty, {{0.33f}, {0.34f}, {0.33f}});
    SetColumns(*difficulty, {{1.0f}});
    difficulty->SetCell(0, 0, MakeDifficultyOption("levels.startEasy", "Easy", m_easy), 0);
    difficulty->SetCell(1, 0, MakeDifficultyOption("levels.startNormal", "Medium", m_medium), 0);
    difficulty->SetCell(2, 0, MakeDifficultyOption("levels.startHard", "Hard", m_hard), 0);
    buttons->SetCell(0, 1, difficulty, 18);
    // Back and Start, each with the editor's way beneath it: edit the
    // selected level, or make a new one.
    GridWidget* left = new GridWidget("levels.buttons.left", 0, 0, 0, 0, 2, 1);
    SetRows(*left, {{0, 32, 8, 8}, {0, 32, 8, 8}});
    SetColumns(*left, {{1.0f}});
    PutButton(*left, 0, 0, "levels.back", "Back", this, 18, 128, 32);
    PutButton(*left, 1, 0, "levels.edit", "Edit level", this, 18, 128, 32);
    buttons->SetCell(0, 0, left, 0);
    GridWidget* right = new GridWidget("levels.buttons.right", 0, 0, 0, 0, 2, 1);
    SetRows(*right, {{0, 32, 8, 8}, {0, 32, 8, 8}});
    SetColumns(*right, {{1.0f}});
    PutButton(*right, 0, 0, "levels.start", "Start", this, 18, 128, 32);
    PutButton(*right, 1, 0, "levels.new", "New level", this, 18, 128, 32);
    buttons->SetCell(0, 2, right, 0);
    m_levels->SetCell(2, 0, buttons, 0);
    AddScreen(m_levels);
}

GridWidget* Menu::MakeDifficultyOption(const String& name, const String& label, CheckBox*& box)
{
    GridWidget* option = new GridWidget(name, 0, 0, 0, 0, 1, 2);
    SetRows(*option, {{1.0f}});
    SetColumns(*option, {{0.62f, 0, 0, 3}, {0.38f, 0, 3, 0}});
    PutText(*option, 0, 0, name + ".label", label, 20);
    box = new CheckBox(name + ".checkbox", 32, 32);
    box->AddListener(this);
    option->SetCell(0, 1, box, 17);
    return option;
}

void Menu::BuildOptions()
{
    m_options = new GridWidget("settings", 0, 0, 420, 208, 6, 3);
    SetColumns(*m_options, {{0.5f}, {0, 128}, {0.5f}});
    SetRows(*m_options, {{0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 0, 16}});
    PutText(*m_options, 0, 1, "settings.caption", "Options Menu");
    PutButton(*m_options, 1, 1, "settings.gfx", "Graphics", this);
    PutButton(*m_options, 2, 1, "settings.sound", "Sound", this);
    PutButton(*m_options, 3, 1, "settings.game", "Game", this);
    PutButton(*m_options, 5, 1, "settings.back", "Back", this);
    AddScreen(m_options);
}

namespace {

// The four-row frame every option screen shares.
GridWidget* NewOptionScreen(const String& name, int width, int height)
{
    GridWidget* screen = new GridWidget(name, 0, 0, width, height, 4, 1);
    SetColumns(*screen, {{1.0f, 0, 32, 32}});
    SetRows(*screen, {{0, 32, 0, 7}, {1.0f}, {0, 32}, {0, 32, 0, 16}});
    return screen;
}

GridWidget* NewInnerTable(const String& name, const GridWidget& screen, unsigned rows, float left, float right)
{
    GridWidget* inner = new GridWidget(name, 0, 0, screen.width, screen.height, rows, 2);
    SetColumns(*inner, {{left, 0, 0, 3}, {right, 0, 3, 0}});
    return inner;
}

Slider* PutSlider(GridWidget& grid, unsigned row, const String& name, float value, WidgetListener* listener)
{
    Slider* slider = new Slider(name, 150, 32, 0, 0);
    slider->AddListener(listener);
    grid.SetCell(row, 1, slider, 17);
    slider->SetValue(value);
    return slider;
}

} // namespace

void Menu::BuildGraphicsOptions()
{
    m_gfxOptions = NewOptionScreen("settings.gfxmenu", 500, 231);
    PutText(*m_gfxOptions, 0, 0, "settings.gfxmenu.caption", "Graphics Options");
    GridWidget* inner = NewInnerTable("settings.gfxmenu.innertable", *m_gfxOptions, 4, 0.5f, 0.5f);
    SetRows(*inner, {{0, 32}, {0, 32}, {0, 32}, {0, 16}});
    PutText(*inner, 0, 0, "settings.fullscreen.text", "Fullscreen:", 20);
    CheckBox* fullscreen = new CheckBox("settings.fullscreen.switch", 32, 32);
    fullscreen->AddListener(this);
    inner->SetCell(0, 1, fullscreen, 17);
    PutText(*inner, 1, 0, "settings.resolution.text", "Resolution:", 20);
    PutButton(*inner, 1, 1, "settings.resolution.button", "n/a", this, 17, 200, 32, 17);
    PutText(*inner, 2, 0, "settings.multisample.text", "Anti-Aliasing:", 20);
    PutButton(*inner, 2, 1, "settings.multisample.button", "n/a", this, 17, 150, 32, 17);
    PutText(*inner, 3, 0, "settings.multisample.explanation", "Gives smoother edges ", 12, 0, 128, 16);
    m_gfxOptions->SetCell(1, 0, inner, 0);
    PutButton(*m_gfxOptions, 3, 0, "settings.gfx.back", "Apply", this, 18, 150, 32);
    AddScreen(m_gfxOptions);
}

void Menu::BuildSoundOptions()
{
    m_soundOptions = NewOptionScreen("settings.sound", 500, 225);
    PutText(*m_soundOptions, 0, 0, "settings.sound.caption", "Sound Options");
    GridWidget* inner = NewInnerTable("settings.sound.innertable", *m_soundOptions, 3, 0.5f, 0.5f);
    SetRows(*inner, {{0.33f}, {0.33f}, {0.34f}});
    PutText(*inner, 0, 0, "settings.musicVolume.text", "Music Volume:", 20);
    PutSlider(*inner, 0, "settings.musicVolume", float(m_musicVolume) * 0.01f, this);
    PutText(*inner, 1, 0, "settings.effectsVolume.text", "Effects Volume:", 20);
    PutSlider(*inner, 1, "settings.effectsVolume", float(m_effectsVolume) * 0.01f, this);
    PutText(*inner, 2, 0, "settings.masterVolume.text", "Master Volume:", 20);
    PutSlider(*inner, 2, "settings.masterVolume", float(m_masterVolume) * 0.01f, this);
    m_soundOptions->SetCell(1, 0, inner, 0);
    PutButton(*m_soundOptions, 3, 0, "settings.sound.back", "Back", this, 18, 150, 32);
    AddScreen(m_soundOptions);
}

void Menu::BuildGameOptions()
{
    m_gameOptions = NewOptionScreen("settings.gameoptions", 450, 174);
    PutText(*m_gameOptions, 0, 0, "settings.gameoptions.caption", "Game Options");
    GridWidget* inner = NewInnerTable("settings.gameoptions.innertable", *m_gameOptions, 2, 0.62f, 0.38f);
    SetRows(*inner, {{0, 32}, {0, 32}});
    PutText(*inner, 0, 0, "settings.gameoptions.keysensitivity.title", "Key sensitivity:", 20);
    PutSlider(*inner, 0, "settings.gameoptions.keysensitivity", (m_keySensitivity - 1.0f) * 0.05f, this);
    PutText(*inner, 1, 0, "settings.gameoptions.mouseSensitivity.title", "Mouse sensitivity:", 20);
    PutSlider(*inner, 1, "settings.gameoptions.mouseSensitivity", (m_mouseSensitivity - 0.2f) * 0.1f, this);
    m_gameOptions->SetCell(1, 0, inner, 0);
    PutButton(*m_gameOptions, 3, 0, "settings.game.back", "Back", this, 18, 150, 32);
    AddScreen(m_gameOptions);
    ResetViewSettings();
}

void Menu::BuildHighscores()
{
    m_highscores = new GridWidget("highscore", 0, 0, 450, 439, 4, 1);
    SetColumns(*m_highscores, {{1.0f, 0, 17, 17}});
    SetRows(*m_highscores, {{0, 32, 0, 7}, {1.0f}, {0, 32}, {0, 32, 0, 16}});
    PutText(*m_highscores, 0, 0, "highscore.title", "Highscores");
    PutButton(*m_highscores, 3, 0, "highscore.back", "Back", this, 18, 200, 32);
    GridWidget* inner = new GridWidget("highscore.inner", 0, 0, 0, 0, 10, 2);
    SetColumns(*inner, {{0.5f, 0, 0, 3}, {0.5f, 0, 3, 0}});
    for (unsigned i = 0; i < 10; ++i) {
        inner->SetRow(i, 0.0f, 32, 0, 0);
        m_scoreNames[i] = PutText(*inner, i, 0, "highscore.item.name", "*********", 20, 0, 128, 32);
        m_scoreValues[i] = PutText(*inner, i, 1, "highscore.item.score", "000000000", 17, 0, 128, 32);
    }
    m_highscores->SetCell(1, 0, inner, 0);
    AddScreen(m_highscores);
    FillHighscores();
}

void Menu::BuildInGame()
{
    m_inGame = new GridWidget("ingame", 0, 0, 330, 215, 5, 1);
    SetColumns(*m_inGame, {{1.0f, 0, 7, 7}});
    SetRows(*m_inGame, {{0, 32, 0, 7}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*m_inGame, 0, 0, "ingame.caption", "Game Menu");
    PutButton(*m_inGame, 1, 0, "ingame.resume", "Resume", this);
    PutButton(*m_inGame, 2, 0, "main.settings", "Options", this);
    PutButton(*m_inGame, 3, 0, "main.credits", "Help", this);
    PutButton(*m_inGame, 4, 0, "ingame.menu", "Quit", this);
    AddScreen(m_inGame);
}

void Menu::BuildSaveNotice()
{
    m_saveNotice = new GridWidget("savedlg", 0, 0, 420, 128, 3, 3);
    SetColumns(*m_saveNotice, {{0.5f}, {0, 128}, {0.5f}});
    SetRows(*m_saveNotice, {{0, 32}, {0, 32}, {0, 32, 0, 5}});
    PutText(*m_saveNotice, 0, 1, "savedlg.caption", "Level progress is saved");
    PutButton(*m_saveNotice, 2, 1, "savedlg.back", "Back", this);
    AddScreen(m_saveNotice);
}

void Menu::BuildCredits()
{
    m_credits = new GridWidget("credits", 0, 0, 450, 464, 13, 1);
    SetColumns(*m_credits, {{1.0f, 0, 17, 17}});
    SetRows(*m_credits, {{0, 32, 0, 7}, {0, 32}, {0, 0}, {0, 32, 5, 0}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 16, 0},
                         {0, 32, 5, 0}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*m_credits, 0, 0, "credits.title", "Credits", 18, 0, 400, 32);
    PutText(*m_credits, 1, 0, "credits.headline", "Kestrine Games", 18, 0, 400, 32);
    PutText(*m_credits, 2, 0, "credits.url", "", 18, 0, 400, 16);
    const char* const makers[] = {"Game design and code: the Vorlix team", "Engine: the Vorlix team",
                                  "Levels: the Vorlix level makers", "Sound and music: made by our own tools"};
    const char* const thanks[] = {"Everyone who played the early levels", "The makers of OpenAL, Ogg Vorbis",
                                  "SDL, zlib and the DejaVu fonts", "and you, for playing!"};
    for (unsigned i = 0; i < 4; ++i) {
        PutText(*m_credits, 3 + i, 0, "credits.row", makers[i], 18, 0, 400, 32);
        PutText(*m_credits, 8 + i, 0, "credits.row", thanks[i], 18, 0, 400, 32);
    }
    PutText(*m_credits, 7, 0, "credits.headline", "Special Thanks to", 18, 0, 400, 32);
    PutButton(*m_credits, 12, 0, "credits.back", "Back", this, 18, 200, 32);
    AddScreen(m_credits);
}

void Menu::ShowMainScreen()
{
    HideWidget(m_inGame);
    HideWidget(m_main);
    ShowWidget(m_model && m_model->m_pGame ? m_inGame : m_main);
}

void Menu::ShowGameScreen()
{
    HideWidget(m_levels);
    HideMainScreens();
    ShowWidget(m_inGame);
}

void Menu::HideMainScreens()
{
    HideWidget(m_inGame);
    HideWidget(m_main);
}

void Menu::RefreshWelcome()
{
    m_windows.modal = false;
    const Profile* profile = m_model ? m_model->GetCurrentProfile() : nullptr;
    if (m_playerName)
        m_playerName->text = profile ? "Welcome " + profile->name : String("Welcome");
    ShowWidget(m_main);
}

void Menu::SetResolutionCaption()
{
    Button* button = static_cast<Button*>(m_gfxOptions->FindByName("settings.resolution.button"));
    const auto& modes = m_modes.GetModes();
    if (m_selectedMode >= 0 && size_t(m_selectedMode) < modes.size())
        button->caption = Format("%i x %i", int(modes[size_t(m_selectedMode)]->width),
                                 int(modes[size_t(m_selectedMode)]->height));
    else
        button->caption = "n/a";
}

void Menu::SetSamplesCaption()
{
    Button* button = static_cast<Button*>(m_gfxOptions->FindByName("settings.multisample.button"));
    if (m_maxSamples <= 0)
        button->caption = "n/a";
    else
        button->caption = m_selectedSamples > 0 ? Format("%ix", m_selectedSamples) : String("Off");
}

void Menu::ResetViewSettings()
{
    if (!m_gfxOptions)
        return;
    static_cast<CheckBox*>(m_gfxOptions->FindByName("settings.fullscreen.switch"))->checked = m_view.fullscreen;
    const auto& modes = m_modes.GetModes();
    m_selectedMode = 0;
    while (size_t(m_selectedMode) < modes.size() &&
           !(int(modes[size_t(m_selectedMode)]->width) == m_view.width &&
             int(modes[size_t(m_selectedMode)]->height) == m_view.height))
        ++m_selectedMode;
    if (size_t(m_selectedMode) >= modes.size())
        Log::Printf("Menu::ResetViewSettings - Could not find matching resolution");
    SetResolutionCaption();
    if (m_maxSamples > 0) {
        m_selectedSamples = m_view.aaSamples;
        while (m_selectedSamples > m_maxSamples)
            m_selectedSamples -= 2;
    }
    SetSamplesCaption();
}

bool Menu::IsFullscreenChecked() const
{
    return m_gfxOptions && static_cast<CheckBox*>(m_gfxOptions->FindByName("settings.fullscreen.switch"))->checked;
}

int Menu::GetResolutionWidth() const
{
    const auto& modes = m_modes.GetModes();
    return m_selectedMode >= 0 && size_t(m_selectedMode) < modes.size() ? int(modes[size_t(m_selectedMode)]->width)
                                                                          : m_view.width;
}

int Menu::GetResolutionHeight() const
{
    const auto& modes = m_modes.GetModes();
    return m_selectedMode >= 0 && size_t(m_selectedMode) < modes.size() ? int(modes[size_t(m_selectedMode)]->height)
                                                                          : m_view.height;
}

int Menu::GetRefreshRate() const
{
    const auto& modes = m_modes.GetModes();
    return m_selectedMode >= 0 && size_t(m_selectedMode) < modes.size()
               ? int(modes[size_t(m_selectedMode)]->frequency)
               : 60;
}

const char* Menu::GetDifficultyName(float factor)
{
    if (factor <= 0.65f)
        return "Very Easy";
    if (factor <= 0.75f)
        return "Easy";
    if (factor <= 1.0f)
        return "Normal";
    if (factor <= 1.5f)
        return "Hard";
    if (factor >= 2.0f)
        return "Very Hard";
    return nullptr;
}

void Menu::UpdateDifficultyWidgets()
{
    if (m_gameOptions)
        if (Button* cycle = static_cast<Button*>(m_gameOptions->FindByName("settings.gameoptions.difficulty")))
            if (const char* name = GetDifficultyName(m_difficulty))
                cycle->caption = name;
    if (!m_easy)
        return;
    if (m_difficulty == 0.75f || m_difficulty == 1.0f || m_difficulty == 1.5f) {
        m_easy->checked = m_difficulty == 0.75f;
        m_medium->checked = m_difficulty == 1.0f;
        m_hard->checked = m_difficulty == 1.5f;
    }
}

void Menu::FillHighscores()
{
    if (!m_model)
        return;
    int row = 0;
    for (const HighscoreSession& entry : m_model->highscoreTable.entries) {
        if (row >= 10)
            break;
        m_scoreNames[row]->text = entry.alias;
        m_scoreValues[row]->text = Format("%09d", int(entry.totalScore));
        ++row;
    }
}

void Menu::StartSelectedLevel()
{
    if (!m_selectedLevel || m_selectedLevel->GetLevelIndex() < 0 || !m_model)
        return;
    // Locked also covers a model with no profile.
    if (m_selectedLevel->IsLocked())
        return;
    const size_t index = size_t(m_selectedLevel->GetLevelIndex());
    if (index >= m_model->levelList.levels.size())
        return;
    m_levelFile = m_model->levelList.levels[index].name;
    startRequest = true;
    m_windows.modal = false;
    // The level screen stays until the view has the game running.
}

void Menu::LevelStarted(bool started)
{
    if (started) {
        // For the moment the menu is opened again during the game.
        ShowGameScreen();
        SetLevelHeading(kSelectLevel);
        return;
    }
    SetLevelHeading(kLevelNotLoaded);
    HideMainScreens();
    ShowWidget(m_levels);
    Set(StateFlags::All);
}

void Menu::SetLevelHeading(const char* text)
{
    if (m_levelHeading)
        m_levelHeading->text = text;
}

void Menu::OnHelpBack()
{
    HideWidget(m_help);
    ShowMainScreen();
}

void Menu::OnHelpBonuses()
{
    HideWidget(m_help);
    ShowWidget(m_bonusHelp);
}

void Menu::OnHelpCredits()
{
    HideWidget(m_help);
    ShowWidget(m_credits);
}

void Menu::ShowHelp()
{
    ShowWidget(m_help);
    HideWidget(m_credits);
    HideWidget(m_bonusHelp);
}

void Menu::OpenProfileHandler()
{
    m_windows.modal = false;
    m_profileHandler->Show();
    HideWidget(m_main);
    m_windows.Push(m_profileHandler);
    m_windows.modal = true;
}

unsigned char Menu::HandleInput(unsigned char mask, InputState& input)
{
    const unsigned char state = Get();
    if ((state & mask & Mouse) && m_drawer) {
        float size[2];
        GetScreenSize(size);
        const int x = int(input.mousePosition.x * size[0]);
        const int y = int(size[1] * input.mousePosition.y);
        m_drawer->Cursor().SetPosition2D(float(x + 16), float(y - 16));
    }
    if ((state & mask & Keyboard) && (input.KeyReleased(27) || input.KeyReleased(2))) {
        if (IsActive(m_levels)) {
            HideWidget(m_levels);
            ShowMainScreen();
        } else if (IsActive(m_options)) {
            HideWidget(m_options);
            ShowMainScreen();
        } else if (IsActive(m_highscores)) {
            HideWidget(m_highscores);
            ShowMainScreen();
        } else if (IsActive(m_gfxOptions)) {
            HideWidget(m_gfxOptions);
            ShowWidget(m_options);
            ResetViewSettings();
        } else if (IsActive(m_soundOptions)) {
            HideWidget(m_soundOptions);
            ShowWidget(m_options);
        } else if (IsActive(m_gameOptions)) {
            HideWidget(m_gameOptions);
            ShowWidget(m_options);
        } else if (IsActive(m_saveNotice)) {
            HideWidget(m_saveNotice);
            ShowWidget(m_options);
        } else if (IsActive(m_credits)) {
            HideWidget(m_credits);
            ShowWidget(m_main);
        } else if (IsActive(m_bonusHelp)) {
            // As their Back buttons do.
            ShowHelp();
        } else if (IsActive(m_help)) {
            OnHelpBack();
        } else if (IsActive(m_progressSaved)) {
            HideWidget(m_progressSaved);
            ShowWidget(m_inGame);
            Set(0);
        } else {
            Set(0);
        }
    }
    return GuiInputDispatcher::HandleInput(mask, input);
}

void Menu::OnSlider(const String& name)
{
    // Buttons report held presses too: only the sliders count here.
    Slider* slider = dynamic_cast<Slider*>(Find(name));
    if (!slider)
        return;
    const float value = slider->GetValue();
    int* volume = name == "settings.musicVolume"     ? &m_musicVolume
                  : name == "settings.effectsVolume" ? &m_effectsVolume
                  : name == "settings.masterVolume"  ? &m_masterVolume
                                                     : nullptr;
    if (volume) {
        const int v = Percent(value);
        if (v != *volume) {
            *volume = v;
            volumesChanged = true;
        }
    } else if (name == "settings.gameoptions.keysensitivity") {
        m_keySensitivity = value * 20.0f + 1.0f;
        sensitivityChanged = true;
    } else if (name == "settings.gameoptions.mouseSensitivity") {
        m_mouseSensitivity = value * 10.0f + 0.2f;
        sensitivityChanged = true;
    }
}

void Menu::ClickLevel(LevelWidget& widget)
{
    if (&widget == m_selectedLevel) {
        StartSelectedLevel();
        return;
    }
    if (widget.IsLocked())
        return;
    if (m_selectedLevel)
        m_selectedLevel->selected = false;
    m_selectedLevel = &widget;
    widget.selected = true;
    SetLevelHeading(kSelectLevel);
}

void Menu::CreateLevel()
{
    if (!m_model)
        return;
    LevelList& list = m_model->levelList;
    const int n = int(list.levels.size());
    // A number whose file neither the list nor any copy of the data holds.
    String name;
    for (int k = n + 1;; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "data/levels/level%02d.lvl", k);
        name = text;
        if (list.IndexOf(name) < 0 && !MemoryFile::Exists(name))
            break;
    }
    list.AddLevel(name);
    const int index = list.IndexOf(name);
    if (index < 0)
        return;
    Level level;
    if (!level.SaveAs(name))
        Log::Printf("Menu::CreateLevel : Could not save '%s'", name.c_str());
    m_levelFile = name;
    list.levels[size_t(index)].game = "data/gamedescription.game";
    const char* const listFile = "data/Levels.xml";
    if (!list.Save(listFile))
        Log::Printf("Menu::CreateLevel : Could not save '%s'", listFile);
    GridWidget* row = nullptr;
    auto& rows = m_levelList->GetContent().GetChildren();
    if (index % kLevelsPerRow != 0 && !rows.empty())
        row = static_cast<GridWidget*>(rows.back());
    if (!row) {
        row = NewLevelRow();
        m_levelList->AddItem(row);
    }
    AddLevelWidget(*row, unsigned(index % kLevelsPerRow), index);
    m_drawer->ApplyGfx(*row);
    m_levelList->Layout();
}

void Menu::OnEvent(const GuiEvent& event)
{
    if (!event.target)
        return;
    const String& name = event.target->GetName();
    if (event.code == GuiEvent::Held) {
        OnSlider(name);
        return;
    }
    if (event.code != GuiEvent::Click)
        return;
    if (name == "ingame.resume" || name == "main.resume_game") {
        Set(0);
    } else if (name == "levels.edit" || name == "main.editor") {
        // From the main screen the level last chosen (the first at start).
        if (m_selectedLevel && m_selectedLevel->GetLevelIndex() >= 0 && m_model &&
            size_t(m_selectedLevel->GetLevelIndex()) < m_model->levelList.levels.size()) {
            m_levelFile = m_model->levelList.levels[size_t(m_selectedLevel->GetLevelIndex())].name;
            editorRequest = true;
        } else if (name == "main.editor" && !m_levelFile.empty()) {
            editorRequest = true;
        }
    } else if (name == "levels.new") {
        CreateLevel();
    } else if (name == "main.quit") {
        RequestExit();
    } else if (m_easy && event.target == m_easy) {
        m_difficulty = 0.75f;
        UpdateDifficultyWidgets();
    } else if (m_medium && event.target == m_medium) {
        m_difficulty = 1.0f;
        UpdateDifficultyWidgets();
    } else if (m_hard && event.target == m_hard) {
        m_difficulty = 1.5f;
        UpdateDifficultyWidgets();
    } else if (name == "levels.start") {
        StartSelectedLevel();
    } else if (name == "main.load") {
        // Without a saved game there is nothing to continue.
        if (m_model && !m_model->highscoreTable.lastLevel.empty()) {
            loadRequest = true;
            HideMainScreens();
            ShowWidget(m_inGame);
        }
    } else if (name == "ingame.save") {
        saveRequest = true;
        HideWidget(m_inGame);
        ShowWidget(m_saveNotice);
    } else if (name == "main.settings") {
        HideMainScreens();
        ShowWidget(m_options);
    } else if (name == "main.start") {
        HideMainScreens();
        ShowWidget(m_levels);
        SetLevelHeading(kSelectLevel);
        UpdateDifficultyWidgets();
    } else if (name == "ingame.menu") {
        HideMainScreens();
        ShowWidget(m_progressSaved);
    } else if (name == "levels.back") {
        HideWidget(m_levels);
        HideMainScreens();
        ShowMainScreen();
    } else if (name == "savedlg.back") {
        HideWidget(m_saveNotice);
        HideMainScreens();
        ShowMainScreen();
    } else if (name == "highscore.back") {
        ShowMainScreen();
        HideWidget(m_highscores);
    } else if (name == "main.highscore") {
        FillHighscores();
        ShowWidget(m_highscores);
        HideMainScreens();
    } else if (name == "settings.apply") {
        applyRequest = true;
    } else if (name == "settings.resolution.button") {
        // Without any mode the caption stays "n/a".
        const auto& modes = m_modes.GetModes();
        if (!modes.empty()) {
            m_selectedMode = int((size_t(m_selectedMode) + 1) % modes.size());
            SetResolutionCaption();
        }
    } else if (name == "settings.multisample.button") {
        if (m_maxSamples > 0) {
            m_selectedSamples += 2;
            if (m_selectedSamples > m_maxSamples)
                m_selectedSamples = 0;
            SetSamplesCaption();
        }
    } else if (name == "settings.back") {
        ResetViewSettings();
        HideWidget(m_options);
        ShowMainScreen();
    } else if (name == "settings.gameoptions.difficulty") {
        if (m_difficulty <= 0.65f)
            m_difficulty = 0.75f;
        else if (m_difficulty <= 0.75f)
            m_difficulty = 1.0f;
        else if (m_difficulty <= 1.0f)
            m_difficulty = 1.5f;
        else if (m_difficulty <= 1.5f)
            m_difficulty = 2.0f;
        else if (m_difficulty >= 2.0f)
            m_difficulty = 0.65f;
        UpdateDifficultyWidgets();
    } else if (name == "settings.gfx") {
        HideWidget(m_options);
        ShowWidget(m_gfxOptions);
    } else if (name == "settings.gfx.back") {
        ShowWidget(m_options);
        HideWidget(m_gfxOptions);
        if (m_selectedSamples != m_view.aaSamples || GetResolutionWidth() != m_view.width ||
            GetResolutionHeight() != m_view.height || IsFullscreenChecked() != m_view.fullscreen)
            applyRequest = true;
    } else if (name == "settings.sound") {
        HideWidget(m_options);
        ShowWidget(m_soundOptions);
    } else if (name == "settings.sound.back") {
        ShowWidget(m_options);
        HideWidget(m_soundOptions);
    } else if (name == "settings.game") {
        HideWidget(m_options);
        ShowWidget(m_gameOptions);
    } else if (name == "settings.game.back") {
        ShowWidget(m_options);
        HideWidget(m_gameOptions);
    } else if (name == LevelWidget::kName) {
        ClickLevel(*static_cast<LevelWidget*>(event.target));
    } else if (name == "main.credits") {
        HideWidget(m_inGame);
        ShowWidget(m_help);
        HideWidget(m_main);
    } else if (name == "credits.back") {
        ShowHelp();
    } else if (name == "main.changeUser") {
        OpenProfileHandler();
    }
}

void Menu::Update(float frameTime, RenderList& renderList)
{
    // The view saves a game when the player leaves it.
    ShowContinueWhenSaved();
    if ((Get() & Active) && m_drawer) {
        m_drawer->frameTime = frameTime;
        // The tall screens (levels, bonus help) reach up under the logo.
        m_drawer->showLogo = !(m_model && m_model->m_pGame) && !IsActive(m_levels) && !IsActive(m_bonusHelp);
        renderList.AddPreRender(m_drawer);
        renderList.Execute(0.0f);
    }
    if (m_model && !m_model->GetCurrentProfile()) {
        if (!m_nameDialog) {
            m_nameDialog = new ProfileNameDialog("Welcome", "", false);
            m_windows.modal = false;
            m_windows.Push(m_nameDialog);
            m_windows.modal = true;
            HideWidget(m_main);
            if (m_drawer)
                m_drawer->ApplyGfx(*m_nameDialog);
            CentreWidget(*m_nameDialog);
        } else if (m_nameDialog->IsAccepted()) {
            ShowWidget(m_main);
            m_model->AddProfile(m_nameDialog->GetName());
            m_windows.modal = false;
            m_windows.Remove(m_nameDialog);
            Widget::Delete(m_nameDialog);
            m_nameDialog = nullptr;
            RefreshWelcome();
        }
    }
    if (m_progressSaved) {
        if (m_progressSaved->quitToMenu) {
            abortRequest = true;
            m_progressSaved->Hide();
            m_progressSaved->quitToMenu = false;
            ShowWidget(m_main);
        } else if (m_progressSaved->exitProgram) {
            RequestExit();
        } else if (m_progressSaved->continuePlaying) {
            m_progressSaved->Hide();
            ShowWidget(m_inGame);
            Set(0);
            m_progressSaved->continuePlaying = false;
        }
    }
}
