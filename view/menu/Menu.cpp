#include "view/menu/Menu.h"

#include "game/Model.h"
#include "gui/Button.h"
#include "gui/GuiDrawing.h"
#include "gui/InputState.h"
#include "platform/VirtualKey.h"
#include "render/RenderList.h"
#include "sound/SoundManager.h"
#include "view/menu/BonusHelpScreen.h"
#include "view/menu/ConfirmDialog.h"
#include "view/menu/CreditsScreen.h"
#include "view/menu/GameHelpDialog.h"
#include "view/menu/GameOptionsScreen.h"
#include "view/menu/GraphicsOptionsScreen.h"
#include "view/menu/HighscoreScreen.h"
#include "view/menu/InGameScreen.h"
#include "view/menu/LevelScreen.h"
#include "view/menu/LevelWidget.h"
#include "view/menu/MainScreen.h"
#include "view/menu/MenuDrawer.h"
#include "view/menu/OptionsScreen.h"
#include "view/menu/ProfileHandler.h"
#include "view/menu/ProfileNameDialog.h"
#include "view/menu/ProgressSavedDialog.h"
#include "view/menu/SaveNoticeScreen.h"
#include "view/menu/SoundOptionsScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole percent, rounded: 0.29 stays 29 rather than becoming 28.
int Percent(float fraction)
{
    return int(std::lround(fraction * 100.0f));
}

} // namespace

void Menu::WidgetDeleter::operator()(Widget* widget) const
{
    Widget::Delete(widget);
}

std::unique_ptr<Menu> Menu::Create(Model* model, const MenuSettings& settings, int maxSamples,
                                   platform::DisplayModes& modes)
{
    std::unique_ptr<Menu> menu(new Menu(model, settings, maxSamples, modes));
    if (!menu->Build())
        return nullptr;
    return menu;
}

Menu::Menu(Model* model, const MenuSettings& settings, int maxSamples, platform::DisplayModes& modes)
    : m_difficulty(settings.difficulty), m_model(model), m_settings(settings), m_modes(modes),
      m_maxSamples(maxSamples > 8 ? 8 : maxSamples)
{
    // An empty level list leaves nothing to start until a level is made.
    if (m_model && !m_model->levelList.levels.empty())
        m_levelFile = m_model->levelList.levels.front().name;
    m_modes.EnumerateDisplayModesToDesktop(640, 32);
    Set(StateFlags::All);
}

Menu::~Menu()
{
    // The profile handler leaves the window stack as it goes; the stack
    // deletes the rest, the first-start prompt among them.
    m_profileHandler.reset();
    m_drawer.reset();
}

Widget* Menu::Find(const String& name)
{
    for (Widget* window : m_windows.GetWindows())
        if (Widget* found = window->FindByName(name))
            return found;
    return nullptr;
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

bool Menu::AddWindow(Widget* window)
{
    if (!m_windows.Push(window)) {
        Widget::Delete(window);
        return false;
    }
    window->Layout();
    m_drawer->ApplyGfx(*window);
    CentreWidget(*window);
    window->Hide();
    return true;
}

bool Menu::Build()
{
    if (!m_drawer)
        m_drawer = MenuDrawer::Create(&m_windows);
    if (!m_drawer)
        return false;
    BuildProfileHandler();
    if (!BuildHelp())
        return false;

    SoundManager* sound = SoundManager::Get();
    const int master = Percent(sound ? sound->GetMasterVolume() : 1.0f);
    bool built = AddWindow(m_main = new MainScreen(*this));
    if (built)
        m_main->y += 30;
    built = built && AddWindow(m_levels = new LevelScreen(*this));
    built = built && AddWindow(m_options = new OptionsScreen(*this));
    built = built && AddWindow(m_gfxOptions = new GraphicsOptionsScreen(*this, m_settings, m_modes, m_maxSamples));
    built = built && AddWindow(m_soundOptions = new SoundOptionsScreen(*this, Percent(m_settings.musicVolume),
                                                                       Percent(m_settings.effectsVolume), master));
    built = built && AddWindow(m_gameOptions = new GameOptionsScreen(*this, m_settings.keySensitivity,
                                                                     m_settings.mouseSensitivity));
    built = built && AddWindow(m_highscores = new HighscoreScreen(*this));
    built = built && AddWindow(m_inGame = new InGameScreen(*this));
    built = built && AddWindow(m_saveNotice = new SaveNoticeScreen(*this));
    built = built && AddWindow(m_credits = new CreditsScreen(*this));
    built = built && AddWindow(m_progressSaved = new ProgressSavedDialog(m_drawer.get()));
    if (!built)
        return false;
    m_main->ShowContinueWhenSaved();
    ResetViewSettings();
    FillHighscores();
    BuildEscapes();
    HideMainScreens();
    ShowMainScreen();
    return true;
}

void Menu::BuildProfileHandler()
{
    m_profileHandler.reset(new ProfileHandler(m_model));
    m_drawer->ApplyGfx(*m_profileHandler);
    CentreWidget(*m_profileHandler);
    m_profileHandler->SetDoneCallback(MemberCallback(this, &Menu::RefreshWelcome));
    m_profileHandler->Hide();
}

bool Menu::BuildHelp()
{
    m_help = new GameHelpDialog();
    m_drawer->ApplyGfx(*m_help);
    CentreWidget(*m_help);
    m_help->SetBackCallback(MemberCallback(this, &Menu::OnHelpBack));
    m_help->SetBonusesCallback(MemberCallback(this, &Menu::OnHelpBonuses));
    m_help->SetCreditsCallback(MemberCallback(this, &Menu::OnHelpCredits));
    m_help->Hide();
    if (!m_windows.Push(m_help)) {
        Widget::Delete(m_help);
        m_help = nullptr;
        return false;
    }

    m_bonusHelp = new BonusHelpScreen();
    m_drawer->ApplyGfx(*m_bonusHelp);
    CentreWidget(*m_bonusHelp);
    m_bonusHelp->SetBackHandler(MemberCallback(this, &Menu::ShowHelp));
    m_bonusHelp->Hide();
    if (!m_windows.Push(m_bonusHelp)) {
        Widget::Delete(m_bonusHelp);
        m_bonusHelp = nullptr;
        return false;
    }
    return true;
}

void Menu::BuildEscapes()
{
    m_escapes = {
        {m_levels, MemberCallback(m_levels, &LevelScreen::Leave)},
        {m_options, MemberCallback(m_options, &OptionsScreen::Leave)},
        {m_highscores, MemberCallback(m_highscores, &HighscoreScreen::Leave)},
        {m_gfxOptions, MemberCallback(m_gfxOptions, &GraphicsOptionsScreen::Drop)},
        {m_soundOptions, MemberCallback(static_cast<OptionScreenFrame*>(m_soundOptions), &OptionScreenFrame::Leave)},
        {m_gameOptions, MemberCallback(static_cast<OptionScreenFrame*>(m_gameOptions), &OptionScreenFrame::Leave)},
        {m_saveNotice, MemberCallback(m_saveNotice, &SaveNoticeScreen::Leave)},
        {m_credits, MemberCallback(m_credits, &CreditsScreen::Leave)},
        // As their Back buttons do.
        {m_bonusHelp, MemberCallback(this, &Menu::ShowHelp)},
        {m_help, MemberCallback(this, &Menu::OnHelpBack)},
        {m_progressSaved, MemberCallback(this, &Menu::ReturnToGame)},
    };
}

bool Menu::HasSavedGame() const
{
    return m_model && !m_model->highscoreTable.lastLevel.empty();
}

void Menu::ContinueSavedGame()
{
    // Without a saved game there is nothing to continue.
    if (!HasSavedGame())
        return;
    // As a start of that level from the level screen: it would end at once.
    if (m_model->IsLevelWithoutBricks(m_model->highscoreTable.lastLevel)) {
        m_main->SetHeading(MainScreen::kSavedLevelWithoutBricks);
        return;
    }
    m_requests.load = true;
    HideMainScreens();
    ShowWidget(m_inGame);
}

void Menu::SavedGameStarted(bool started)
{
    if (started)
        return;
    ShowMainScreen();
    m_main->SetHeading(LevelScreen::kLevelNotLoaded);
}

void Menu::EditLevel(bool fromMainScreen)
{
    // From the main screen the level last chosen (the first at start).
    const int index = m_levels->GetSelectedIndex();
    if (index >= 0) {
        m_levelFile = m_model->levelList.levels[size_t(index)].name;
        m_requests.editor = true;
    } else if (fromMainScreen && !m_levelFile.empty()) {
        m_requests.editor = true;
    }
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
    // A difficulty button of the game options, where a layout has one,
    // reads the factor's name.
    if (m_gameOptions)
        if (Button* cycle = dynamic_cast<Button*>(m_gameOptions->FindByName("settings.gameoptions.difficulty")))
            if (const char* name = GetDifficultyName(m_difficulty))
                cycle->caption = name;
    if (m_levels)
        m_levels->UpdateDifficulty();
}

void Menu::FillHighscores()
{
    m_highscores->Fill();
}

void Menu::StartSelectedLevel()
{
    LevelWidget* selected = m_levels->GetSelected();
    if (!selected || selected->GetLevelIndex() < 0 || !m_model)
        return;
    // Locked also covers a model with no profile.
    if (selected->IsLocked()) {
        m_levels->SetHeading(LevelScreen::kLevelLocked);
        return;
    }
    const int index = m_levels->GetSelectedIndex();
    if (index < 0)
        return;
    const String& levelFile = m_model->levelList.levels[size_t(index)].name;
    // Played, it would end at once and the next level of the list would
    // start in its place.
    if (m_model->IsLevelWithoutBricks(levelFile)) {
        m_levels->SetHeading(LevelScreen::kLevelWithoutBricks);
        return;
    }
    m_levelFile = levelFile;
    m_requests.start = true;
    m_windows.PopModal();
    // The level screen stays until the view has the game running.
}

void Menu::LevelStarted(bool started)
{
    if (started) {
        // For the moment the menu is opened again during the game.
        ShowGameScreen();
        m_levels->SetHeading(LevelScreen::kSelectLevel);
        return;
    }
    m_levels->SetHeading(LevelScreen::kLevelNotLoaded);
    HideMainScreens();
    ShowWidget(m_levels);
    Set(StateFlags::All);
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

void Menu::ShowLevelSelection()
{
    ShowWidget(m_levels);
    m_levels->SetHeading(LevelScreen::kSelectLevel);
    UpdateDifficultyWidgets();
}

void Menu::OpenProfileHandler()
{
    // Shown once in the stack, so that it opens there and takes nothing of
    // the double click that opened it.
    m_windows.PushModal(m_profileHandler.get());
    m_profileHandler->Show();
    HideWidget(m_main);
}

void Menu::ReturnToGame()
{
    HideWidget(m_progressSaved);
    ShowWidget(m_inGame);
    Close();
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
    if ((state & mask & Keyboard) &&
        (input.KeyReleased(platform::kVkEscape) || input.KeyReleased(platform::kVkRightButton))) {
        // The first active screen goes back; with none the menu closes.
        auto escape = m_escapes.begin();
        while (escape != m_escapes.end() && !escape->first->IsActive())
            ++escape;
        if (escape != m_escapes.end())
            escape->second();
        else
            Close();
    }
    return GuiInputDispatcher::HandleInput(mask, input);
}

void Menu::ShowMainScreen()
{
    HideMainScreens();
    ShowWidget(m_model && m_model->GetGame() ? static_cast<Widget*>(m_inGame) : m_main);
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

void Menu::Show(Screen screen)
{
    switch (screen) {
    case Screen::Main: ShowMainScreen(); break;
    case Screen::Welcome: ShowWidget(m_main); break;
    case Screen::Levels: ShowWidget(m_levels); break;
    case Screen::Options: ShowWidget(m_options); break;
    case Screen::Graphics: ShowWidget(m_gfxOptions); break;
    case Screen::Sound: ShowWidget(m_soundOptions); break;
    case Screen::Game: ShowWidget(m_gameOptions); break;
    case Screen::Highscores: ShowWidget(m_highscores); break;
    case Screen::InGame: ShowWidget(m_inGame); break;
    case Screen::SaveNotice: ShowWidget(m_saveNotice); break;
    case Screen::Credits: ShowWidget(m_credits); break;
    case Screen::Help: ShowWidget(m_help); break;
    case Screen::QuitQuestion: ShowWidget(m_progressSaved); break;
    }
}

void Menu::RefreshWelcome()
{
    m_windows.PopModal();
    if (m_main)
        m_main->RefreshWelcome();
    ShowWidget(m_main);
}

void Menu::ResetViewSettings()
{
    m_gfxOptions->Reset();
}

void Menu::SetViewSettings(const MenuSettings& settings)
{
    m_gfxOptions->SetViewSettings(settings);
}

const MenuSettings& Menu::GetViewSettings() const
{
    return m_gfxOptions->GetViewSettings();
}

bool Menu::IsFullscreenChecked() const
{
    return m_gfxOptions->IsFullscreenChecked();
}

int Menu::GetResolutionWidth() const
{
    return m_gfxOptions->GetResolutionWidth();
}

int Menu::GetResolutionHeight() const
{
    return m_gfxOptions->GetResolutionHeight();
}

int Menu::GetRefreshRate() const
{
    return m_gfxOptions->GetRefreshRate();
}

int Menu::GetMultisample() const
{
    return m_gfxOptions->GetMultisample();
}

int Menu::GetMusicVolume() const
{
    return m_soundOptions->GetMusicVolume();
}

int Menu::GetEffectsVolume() const
{
    return m_soundOptions->GetEffectsVolume();
}

int Menu::GetMasterVolume() const
{
    return m_soundOptions->GetMasterVolume();
}

float Menu::GetMouseSensitivity() const
{
    return m_gameOptions->GetMouseSensitivity();
}

float Menu::GetKeySensitivity() const
{
    return m_gameOptions->GetKeySensitivity();
}

LevelWidget* Menu::GetSelectedLevel() const
{
    return m_levels->GetSelected();
}

ScrollList* Menu::GetLevelList() const
{
    return m_levels->GetList();
}

void Menu::UpdateUnwritableNotice()
{
    if (!m_unwritableNotice) {
        const String folder = m_model ? m_model->TakeUnwritableFolderNotice() : String();
        if (folder.empty())
            return;
        // As wide as the smallest window allows: the line is a whole path.
        m_unwritableNotice = new ConfirmDialog(false, 600);
        m_unwritableNotice->SetHeading("Your progress cannot be saved");
        m_unwritableNotice->SetTexts("This folder cannot be written to:", folder);
        m_windows.PushModal(m_unwritableNotice);
        // Keys reach every active window: the screen under it waits hidden.
        m_mainUnderNotice = m_main && m_main->IsActive();
        if (m_mainUnderNotice)
            HideWidget(m_main);
        m_drawer->ApplyGfx(*m_unwritableNotice);
        CentreWidget(*m_unwritableNotice);
    } else if (m_unwritableNotice->IsAccepted() || m_unwritableNotice->IsCancelled()) {
        m_windows.PopModal();
        m_windows.Remove(m_unwritableNotice);
        Widget::Delete(m_unwritableNotice);
        m_unwritableNotice = nullptr;
        if (m_mainUnderNotice)
            ShowWidget(m_main);
    }
}

void Menu::UpdateSaveFailedNotice(float frameTime)
{
    if (!m_saveFailedNotice) {
        // The start's notice and the first name prompt come first.
        SaveFailures::Failure failure;
        if (!m_model || m_unwritableNotice || m_nameDialog || !m_model->TakeSaveFailure(failure))
            return;
        const std::vector<Widget*>& windows = m_windows.GetWindows();
        m_modalUnderSaveFailed = m_windows.IsModal() && !windows.empty() ? windows.back() : nullptr;
        m_underSaveFailed.clear();
        for (Widget* window : windows)
            if (window->IsVisible())
                m_underSaveFailed.push_back(window);
        for (Widget* window : m_underSaveFailed)
            window->Hide();
        m_saveFailedNotice = new ConfirmDialog(false, 600);
        m_saveFailedNotice->SetHeading("Not saved: " + failure.reason);
        m_saveFailedNotice->SetTexts("This file could not be written:", failure.file);
        m_windows.PushModal(m_saveFailedNotice);
        m_drawer->ApplyGfx(*m_saveFailedNotice);
        PlaceSaveFailedNotice();
        m_noticeOverPlaySecondsLeft = kNoticeOverPlaySeconds;
        return;
    }
    if (!(Get() & Active))
        m_noticeOverPlaySecondsLeft -= frameTime;
    if (!m_saveFailedNotice->IsAccepted() && !m_saveFailedNotice->IsCancelled() && m_noticeOverPlaySecondsLeft > 0.0f)
        return;
    m_windows.PopModal();
    m_windows.Remove(m_saveFailedNotice);
    Widget::Delete(m_saveFailedNotice);
    m_saveFailedNotice = nullptr;
    // A screen shown while it was up (the game ended under it) is what the
    // menu shows now; else the windows under it come back as they were.
    bool shownSince = false;
    for (Widget* window : m_windows.GetWindows())
        shownSince = shownSince || window->IsVisible();
    if (!shownSince)
        for (Widget* window : m_underSaveFailed)
            if (m_windows.HasWindow(window))
                window->Show();
    if (m_modalUnderSaveFailed && m_windows.HasWindow(m_modalUnderSaveFailed))
        m_windows.PushModal(m_modalUnderSaveFailed);
    m_underSaveFailed.clear();
    m_modalUnderSaveFailed = nullptr;
}

void Menu::PlaceSaveFailedNotice()
{
    if (Get() & Active) {
        m_saveFailedNotice->ShowAsDialog();
        CentreWidget(*m_saveFailedNotice);
        return;
    }
    // The game's bricks and its dialogs (the level's end, its table) stand
    // in the middle of the field, the editor's panel right of it; the band
    // has no Ok, which no click could reach there.
    constexpr int kMargin = 8;
    // Level with the tops of the HUD's panels; the band ends where the
    // level's intro begins, 50 pixels down.
    constexpr int kTop = 2;
    float screen[2];
    GetScreenSize(screen);
    const int field = m_fieldWidth > 0 ? std::min(m_fieldWidth, int(screen[0])) : int(screen[0]);
    m_saveFailedNotice->ShowAsBand(field - 2 * kMargin);
    m_saveFailedNotice->x = kMargin;
    m_saveFailedNotice->y = kTop;
}

void Menu::UpdateNamePrompt()
{
    // The notice comes first; the prompt follows it.
    if (!m_model || m_model->GetCurrentProfile() || m_unwritableNotice)
        return;
    if (!m_nameDialog) {
        // A profile file that was set aside leaves the player here again:
        // they are told why rather than greeted as a newcomer.
        const String note = m_model->ProfilesSetAside() ? "Your saved profiles could not be read." : "";
        m_nameDialog = new ProfileNameDialog("Welcome", "", false, note);
        m_windows.PushModal(m_nameDialog);
        HideWidget(m_main);
        m_drawer->ApplyGfx(*m_nameDialog);
        CentreWidget(*m_nameDialog);
    } else if (m_nameDialog->IsAccepted()) {
        ShowWidget(m_main);
        m_model->AddProfile(m_nameDialog->GetName());
        m_windows.PopModal();
        m_windows.Remove(m_nameDialog);
        Widget::Delete(m_nameDialog);
        m_nameDialog = nullptr;
        RefreshWelcome();
    }
}

void Menu::UpdateQuitQuestion()
{
    if (m_progressSaved->quitToMenu) {
        m_requests.abort = true;
        m_progressSaved->Hide();
        m_progressSaved->quitToMenu = false;
        ShowWidget(m_main);
    } else if (m_progressSaved->exitProgram) {
        RequestExit();
    } else if (m_progressSaved->continuePlaying) {
        m_progressSaved->Hide();
        ShowWidget(m_inGame);
        Close();
        m_progressSaved->continuePlaying = false;
    }
}

void Menu::Update(float frameTime, RenderList& renderList)
{
    // The view saves a game when the player leaves it.
    m_main->ShowContinueWhenSaved();
    // A failed save's notice shows over a game or the editor too, alone.
    const bool open = Get() & Active;
    // In its form for the frame: the menu may have opened or closed since.
    if (m_saveFailedNotice)
        PlaceSaveFailedNotice();
    if (open || m_saveFailedNotice) {
        m_drawer->frameTime = frameTime;
        // The tall screens (levels, bonus help) reach up under the logo.
        m_drawer->showLogo =
            open && !(m_model && m_model->GetGame()) && !m_levels->IsActive() && !m_bonusHelp->IsActive();
        m_drawer->showCursor = open;
        renderList.AddPreRender(m_drawer.get());
        renderList.Execute(0.0f);
    }
    UpdateUnwritableNotice();
    UpdateNamePrompt();
    UpdateSaveFailedNotice(frameTime);
    UpdateQuitQuestion();
}
