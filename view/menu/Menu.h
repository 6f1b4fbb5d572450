#pragma once
#include "core/String.h"
#include "gui/GuiEvent.h"
#include "gui/GuiInputDispatcher.h"
#include "render/DisplayModeEnumerator.h"
#include "view/menu/MemberCallback.h"
#include "view/menu/MenuRequests.h"
#include "view/menu/MenuSettings.h"

#include <memory>
#include <utility>
#include <vector>

class BonusHelpScreen;
class ConfirmDialog;
class CreditsScreen;
class GameHelpDialog;
class GameOptionsScreen;
class GraphicsOptionsScreen;
class HighscoreScreen;
class InGameScreen;
class InputState;
class LevelScreen;
class LevelWidget;
class MainScreen;
class MenuDrawer;
class Model;
class OptionsScreen;
class ProfileHandler;
class ProfileNameDialog;
class ProgressSavedDialog;
class RenderList;
class SaveNoticeScreen;
class ScrollList;
class SoundOptionsScreen;
class Widget;

// The controller of every menu screen: the main screen, level selection with
// difficulty, options for graphics, sound and game, high scores, the in-game
// menu, help and credits, and the menu dialogs. Each screen is a window of
// its own class that hears its own widgets; the menu's window stack holds
// them all, the menu moves between them and gathers their requests, which
// the application view reads and clears each frame. Its state flags are all
// set while it is open and cleared while it is hidden.
class Menu : public GuiInputDispatcher {
public:
    // Built with every screen, or null when the drawer cannot be created.
    static std::unique_ptr<Menu> Create(Model* model, const MenuSettings& settings, int maxSamples,
                                        platform::DisplayModes& modes = platform::DisplayModes::System());
    // Deletes the drawer and the profile handler; the screens go with the
    // window stack.
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // The screens and dialogs the menu moves between.
    enum class Screen {
        Main, // the main screen, or the in-game one while a game runs
        Welcome, // the main screen itself, also over a running game
        Levels,
        Options,
        Graphics,
        Sound,
        Game,
        Highscores,
        InGame,
        SaveNotice,
        Credits,
        Help,
        QuitQuestion,
    };

    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    // Draws the menu over what the list holds (executing it), then the
    // first-start name prompt and the quit dialog's choices.
    void Update(float frameTime, RenderList& renderList);

    void ShowMainScreen();
    void HideMainScreens();
    void Show(Screen screen);
    // From the main or in-game screen to another one.
    void LeaveMainScreensFor(Screen screen)
    {
        HideMainScreens();
        Show(screen);
    }
    // The game menu in place of the level or main screen: the screen the
    // menu shows over a running game and over the editor, where Escape
    // goes back to them.
    void ShowGameScreen();
    void RefreshWelcome();
    // The graphics options from the view's settings, changes dropped.
    void ResetViewSettings();
    // New view settings after the view applied them.
    void SetViewSettings(const MenuSettings& settings);
    const MenuSettings& GetViewSettings() const;
    bool IsFullscreenChecked() const;
    int GetResolutionWidth() const;
    int GetResolutionHeight() const;
    int GetRefreshRate() const;
    int GetMultisample() const;
    void UpdateDifficultyWidgets();
    void FillHighscores();
    void RequestExit() { m_requests.exit = true; }
    MenuRequests& Requests() { return m_requests; }
    const MenuRequests& Requests() const { return m_requests; }
    // Raises the start request for the selected level; the level screen
    // stays up until the view answers with LevelStarted. A locked level, or
    // one without a brick to break, does not start: the heading says why.
    void StartSelectedLevel();
    // The view's answer to the start request: with the game running the
    // in-game screen waits for the menu's next opening; a level that could
    // not be played leaves the menu open on the level screen, saying so.
    void LevelStarted(bool started);
    // Whether "Continue game" has a saved game to go on with; only then
    // the main screen offers it.
    bool HasSavedGame() const;
    // Continues the saved game, if there is one, with the in-game screen up;
    // one whose level has no brick to break stays, the main screen saying so.
    void ContinueSavedGame();
    // The view's answer to the load request: a saved game whose level could
    // not be played leaves the player on the main screen, told so.
    void SavedGameStarted(bool started);
    // The editor on the selected level; from the main screen, without a
    // selected level, on the level last chosen.
    void EditLevel(bool fromMainScreen);
    // The player list, modal over the menu.
    void OpenProfileHandler();
    // Hides the menu over a running game or the editor.
    void Close() { Set(StateFlags::None); }

    void OnHelpBack();
    void OnHelpBonuses();
    void OnHelpCredits();
    void ShowHelp();
    // The level screen with its title and the difficulty shown.
    void ShowLevelSelection();

    static const char* GetDifficultyName(float factor);

    const String& GetLevelFile() const { return m_levelFile; }
    // The level the start or editor request names.
    void SetLevelFile(const String& file) { m_levelFile = file; }
    int GetMusicVolume() const;
    int GetEffectsVolume() const;
    int GetMasterVolume() const;
    float GetDifficulty() const { return m_difficulty; }
    // The saved game's difficulty once the view continues it, or the
    // player's choice.
    void SetDifficulty(float factor)
    {
        m_difficulty = factor;
        UpdateDifficultyWidgets();
    }
    float GetMouseSensitivity() const;
    float GetKeySensitivity() const;
    MenuDrawer* GetDrawer() const { return m_drawer.get(); }
    Model* GetModel() const { return m_model; }
    // A screen or dialog by its name, or null.
    Widget* Find(const String& name);
    LevelWidget* GetSelectedLevel() const;
    ProfileHandler* GetProfileHandler() const { return m_profileHandler.get(); }
    ProfileNameDialog* GetNameDialog() const { return m_nameDialog; }
    // The notice that the per-user folder cannot be written, while it is up.
    ConfirmDialog* GetUnwritableNotice() const { return m_unwritableNotice; }
    // The notice that a save failed (which file, and why), while it is up.
    ConfirmDialog* GetSaveFailedNotice() const { return m_saveFailedNotice; }
    // How long a notice shown over a game or the editor, the menu closed,
    // stays before it goes by itself: there it takes no input.
    static constexpr float kNoticeOverPlaySeconds = 6.0f;
    // The width of the field the game or the editor shows from the window's
    // left edge, left of their side column: a notice over them stays on it.
    void SetFieldWidth(int width) { m_fieldWidth = width; }
    ProgressSavedDialog* GetProgressSaved() const { return m_progressSaved; }
    ScrollList* GetLevelList() const;

private:
    // Only Create makes one, so that every screen exists once it is handed out.
    Menu(Model* model, const MenuSettings& settings, int maxSamples, platform::DisplayModes& modes);
    bool Build();
    // Pushes, lays out, skins, centres and hides a window; false (the
    // window deleted) when the stack refuses it.
    bool AddWindow(Widget* window);
    void BuildProfileHandler();
    // The help and the bonus help; false (nothing left over) when the stack
    // refuses one.
    bool BuildHelp();
    void BuildEscapes();
    // Asks for the first player's name while there is no profile, and makes
    // the profile once a name is given.
    void UpdateNamePrompt();
    // Tells the player, once a run and before anything else, that the
    // per-user folder cannot be written: nothing they do will be kept.
    void UpdateUnwritableNotice();
    // Tells the player, once each, of a save the disk refused: the file and
    // the system's reason, as the start tells of the folder. Over an open
    // menu it waits for Ok; over a game or the editor it shows without
    // taking their input and goes after kNoticeOverPlaySeconds.
    void UpdateSaveFailedNotice(float frameTime);
    // Over the open menu a dialog in the middle; over a game or the editor
    // a band along the top of their field.
    void PlaceSaveFailedNotice();
    // Acts on the quit question's answer.
    void UpdateQuitQuestion();
    // Escape on the quit question: back to the game menu, the menu closed.
    void ReturnToGame();
    void ShowWidget(Widget* widget);
    void HideWidget(Widget* widget);

    // Deletes through the toolkit, so even during event delivery.
    struct WidgetDeleter {
        void operator()(Widget* widget) const;
    };

    String m_levelFile;
    float m_difficulty;
    Model* m_model;
    MenuRequests m_requests;
    MenuSettings m_settings;
    DisplayModeEnumerator m_modes;
    int m_maxSamples;
    std::unique_ptr<MenuDrawer> m_drawer;

    MainScreen* m_main = nullptr;
    LevelScreen* m_levels = nullptr;
    OptionsScreen* m_options = nullptr;
    GraphicsOptionsScreen* m_gfxOptions = nullptr;
    SoundOptionsScreen* m_soundOptions = nullptr;
    GameOptionsScreen* m_gameOptions = nullptr;
    HighscoreScreen* m_highscores = nullptr;
    InGameScreen* m_inGame = nullptr;
    SaveNoticeScreen* m_saveNotice = nullptr;
    CreditsScreen* m_credits = nullptr;
    ProgressSavedDialog* m_progressSaved = nullptr;
    GameHelpDialog* m_help = nullptr;
    BonusHelpScreen* m_bonusHelp = nullptr;
    // The menu's always; the window stack lists it once it was shown.
    std::unique_ptr<ProfileHandler, WidgetDeleter> m_profileHandler;
    ProfileNameDialog* m_nameDialog = nullptr;
    ConfirmDialog* m_unwritableNotice = nullptr;
    bool m_mainUnderNotice = false;
    ConfirmDialog* m_saveFailedNotice = nullptr;
    // The windows it hid (keys reach every active window), and the modal
    // window it went over, both given back when it goes.
    std::vector<Widget*> m_underSaveFailed;
    Widget* m_modalUnderSaveFailed = nullptr;
    // Counted down only while the menu is closed.
    float m_noticeOverPlaySecondsLeft = 0.0f;
    // The window's width until the view says.
    int m_fieldWidth = 0;
    // What Escape or the right button does on each screen, the first active
    // one deciding.
    std::vector<std::pair<const Widget*, MemberCallback>> m_escapes;
};
