#pragma once
#include "core/String.h"
#include "gui/GuiEvent.h"
#include "gui/GuiInputDispatcher.h"
#include "render/DisplayModeEnumerator.h"
#include "view/menu/MenuSettings.h"

class Button;
class CheckBox;
class GameHelpDialog;
class GridWidget;
class InputState;
class LevelWidget;
class MenuDrawer;
class Model;
class ProfileHandler;
class ProfileNameDialog;
class ProgressSavedDialog;
class RenderList;
class ScrollList;
class Slider;
class TextWidget;
class Widget;

// The controller of every menu screen: the main screen, level selection with
// difficulty, options for graphics, sound and game, high scores, the in-game
// menu, help and credits, and the menu dialogs. Its window stack holds every
// screen; it hears its buttons and sliders and raises requests that the
// application view reads and clears each frame. Its state is 7 while open,
// 0 while hidden.
class Menu : public GuiInputDispatcher, public WidgetListener {
public:
    // Built, or null when the drawer cannot be created.
    static Menu* Create(Model* model, const MenuSettings& settings, int maxSamples,
                        platform::DisplayModes& modes = platform::DisplayModes::System());
    Menu(Model* model, const MenuSettings& settings, int maxSamples,
         platform::DisplayModes& modes = platform::DisplayModes::System());
    // Deletes the drawer; the screens go with the window stack.
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    bool Build();

    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    void OnEvent(const GuiEvent& event) override;
    // Draws the menu over what the list holds (executing it), then the
    // first-start name prompt and the quit dialog's choices.
    void Update(float frameTime, RenderList& renderList);

    void ShowMainScreen();
    void HideMainScreens();
    // The game menu in place of the level or main screen: the screen the
    // menu shows over a running game and over the editor, where Escape
    // goes back to them.
    void ShowGameScreen();
    void RefreshWelcome();
    // The graphics options from the view's settings, changes dropped.
    void ResetViewSettings();
    // New view settings after the view applied them.
    void SetViewSettings(const MenuSettings& settings) { m_view = settings; }
    const MenuSettings& GetViewSettings() const { return m_view; }
    bool IsFullscreenChecked() const;
    int GetResolutionWidth() const;
    int GetResolutionHeight() const;
    int GetRefreshRate() const;
    int GetMultisample() const { return m_selectedSamples; }
    void UpdateDifficultyWidgets();
    void FillHighscores();
    void RequestExit() { exitRequest = true; }
    // Raises the start request for the selected level; the level screen
    // stays up until the view answers with LevelStarted.
    void StartSelectedLevel();
    // The view's answer to the start request: with the game running the
    // in-game screen waits for the menu's next opening; a level that could
    // not be played leaves the menu open on the level screen, saying so.
    void LevelStarted(bool started);
    // Whether "Continue game" has a saved game to go on with; only then
    // the main screen offers it.
    bool HasSavedGame() const;

    void OnHelpBack();
    void OnHelpBonuses();
    void OnHelpCredits();
    void ShowHelp();

    static const char* GetDifficultyName(float factor);

    const String& GetLevelFile() const { return m_levelFile; }
    int GetMusicVolume() const { return m_musicVolume; }
    int GetEffectsVolume() const { return m_effectsVolume; }
    int GetMasterVolume() const { return m_masterVolume; }
    float GetDifficulty() const { return m_difficulty; }
    // The saved game's difficulty, once the view continues it.
    void SetDifficulty(float factor)
    {
        m_difficulty = factor;
        UpdateDifficultyWidgets();
    }
    float GetMouseSensitivity() const { return m_mouseSensitivity; }
    float GetKeySensitivity() const { return m_keySensitivity; }
    MenuDrawer* GetDrawer() const { return m_drawer; }
    // A screen or dialog by its name, or null.
    Widget* Find(const String& name);
    LevelWidget* GetSelectedLevel() const { return m_selectedLevel; }
    ProfileHandler* GetProfileHandler() const { return m_profileHandler; }
    ProfileNameDialog* GetNameDialog() const { return m_nameDialog; }
    ProgressSavedDialog* GetProgressSaved() const { return m_progressSaved; }
    ScrollList* GetLevelList() const { return m_levelList; }

    // Set by the menu, read and cleared by the application view.
    bool applyRequest = false;
    bool startRequest = false;
    bool editorRequest = false;
    bool exitRequest = false;
    bool volumesChanged = true;
    bool sensitivityChanged = false;
    bool abortRequest = false;
    bool loadRequest = false;
    bool saveRequest = false;

private:
    void BuildMain();
    void BuildLevels();
    void BuildOptions();
    void BuildGraphicsOptions();
    void BuildSoundOptions();
    void BuildGameOptions();
    void BuildHighscores();
    void BuildInGame();
    void BuildSaveNotice();
    void BuildCredits();
    // Appends, lays out, skins, centres and hides a screen.
    void AddScreen(GridWidget* screen);
    GridWidget* MakeDifficultyOption(const String& name, const String& label, CheckBox*& box);
    void AddLevelWidget(GridWidget& row, unsigned column, int levelIndex);
    void CreateLevel();
    void ClickLevel(LevelWidget& widget);
    void SetResolutionCaption();
    void SetSamplesCaption();
    void OnSlider(const String& name);
    void OpenProfileHandler();
    void ShowContinueWhenSaved();
    // The level screen's heading: its title, or why the level did not start.
    void SetLevelHeading(const char* text);
    bool IsActive(const Widget* widget) const;
    void ShowWidget(Widget* widget);
    void HideWidget(Widget* widget);

    String m_levelFile;
    int m_musicVolume;
    int m_effectsVolume;
    int m_masterVolume;
    float m_difficulty;
    float m_mouseSensitivity;
    float m_keySensitivity;
    Model* m_model;
    MenuSettings m_view;
    DisplayModeEnumerator m_modes;
    int m_selectedMode = 0;
    int m_maxSamples;
    int m_selectedSamples = 0;
    MenuDrawer* m_drawer = nullptr;

    GridWidget* m_main = nullptr;
    TextWidget* m_playerName = nullptr;
    GridWidget* m_mainButtons = nullptr;
    // Owned by the menu while it is out of the main screen.
    Button* m_continue = nullptr;
    TextWidget* m_levelHeading = nullptr;
    GridWidget* m_inGame = nullptr;
    GridWidget* m_levels = nullptr;
    GridWidget* m_options = nullptr;
    GridWidget* m_gfxOptions = nullptr;
    GridWidget* m_gameOptions = nullptr;
    GridWidget* m_soundOptions = nullptr;
    GridWidget* m_saveNotice = nullptr;
    GridWidget* m_highscores = nullptr;
    GridWidget* m_credits = nullptr;
    ProgressSavedDialog* m_progressSaved = nullptr;
    GameHelpDialog* m_help = nullptr;
    Widget* m_bonusHelp = nullptr;
    ProfileHandler* m_profileHandler = nullptr;
    ProfileNameDialog* m_nameDialog = nullptr;
    TextWidget* m_scoreNames[10] = {};
    TextWidget* m_scoreValues[10] = {};
    ScrollList* m_levelList = nullptr;
    LevelWidget* m_selectedLevel = nullptr;
    CheckBox* m_easy = nullptr;
    CheckBox* m_medium = nullptr;
    CheckBox* m_hard = nullptr;
};
