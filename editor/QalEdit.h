#pragma once
#include "render/ColorRGBA.h"
#include "core/Matrix4.h"
#include "editor/EditorDrawing.h"
#include "editor/EditorKeys.h"
#include "editor/EditorPanel.h"
#include "editor/EditorState.h"
#include "editor/GuiDrawerMaker.h"
#include "editor/PlainKeys.h"
#include "gui/GuiEvent.h"
#include "sound/MusicFader.h"
#include "view/EditorView.h"
#include "view/visuals/Theme.h"

#include <memory>
#include <vector>

class AnimationView;
class BrickView;
class BrickVisual;
class GridWidget;
class InputState;
class QalGuiDrawerBase;
class RenderList;
class SceneNode;
class ScrollList;
class TextView;
class TextWidget;

// The level editor: a second view on the running game, which stands paused
// under it. Bricks are placed, picked, copied, mirrored, moved, turned and
// deleted through undoable commands; groups, texts and brick types are
// edited in three sub-views that take over input and drawing while active.
// A panel on the right (EditorPanel) holds the group bar, the brick-type
// palette, the drop-item list and the button bar; the editor hears its
// widgets.
class QalEdit : public EditorView, public WidgetListener {
public:
    // Which part has input and drawing.
    enum Mode { kBricks = 0, kTexts = 4, kAnimation = 8, kBrickTypes = 16 };
    static constexpr float kStartDistance = 70.0f;

    // The complete editor with its three sub-views, or null after a log
    // line. Both are the same Game; neither is owned. The GUI's drawers come
    // from `drawers` (the editor's own by default).
    static std::unique_ptr<QalEdit> Create(GameListener* gameListener, Game* game,
                                           GuiDrawerMaker drawers = EditorDrawers());
    // Create with the editor's own drawers, as the application view's
    // editor factory.
    static std::unique_ptr<EditorView> CreateView(GameListener* gameListener, Game* game);
    // EditorGuiDrawer::Create and its pointer sprite.
    static GuiDrawerMaker EditorDrawers();

    // Deletes the visuals, the drawer, the sub-views, the cursor model and
    // the music; never touches the Game (the application view detaches the
    // editor from it first).
    ~QalEdit() override;
    QalEdit(const QalEdit&) = delete;
    QalEdit& operator=(const QalEdit&) = delete;

    // Hides the button of group g and shows the other eleven.
    void SetCurrentGroup(int group);

    // Clicks on the panel are kept and acted on at the start of the next
    // HandleInput: they arrive while the render list that holds the bricks'
    // visuals and the cursor model draws, and acting may delete those.
    void OnEvent(const GuiEvent& event) override;
    // The button bar and the group bar; true for a button that was acted on
    // (group buttons give false).
    bool OnButton(const String& name);

    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    void ActOnHeardClicks() override;
    // Clears the screen and fills the list for the active mode.
    void Draw(float dt, RenderList& list) override;
    int FieldWidth() const override;
    void StartLevelMusic();

    void InitLevel(String levelFile) override;
    bool AddBrick(int brickId, int brickTypeId, Matrix4 transform, String dropItem, int group) override;
    bool RemoveBrick(int brickId) override;

    // --- For the views and tests that look in ---
    EditorState& State() { return m_state; }
    const EditorState& State() const { return m_state; }
    int GetMode() const { return m_mode; }
    int GetCurrentGroup() const { return m_state.m_currentGroup; }
    Theme& GetTheme() { return m_theme; }
    // The panel's widgets, its window's (see EditorPanel).
    GridWidget* GetMainPanel() const { return m_panel.Window(); }
    TextWidget* GetSaveStatus() const { return m_panel.SaveStatus(); }
    ScrollList* GetPalette() const { return m_panel.Palette(); }
    ScrollList* GetDropItemList() const { return m_panel.DropItemList(); }
    QalGuiDrawerBase* GetDrawer() const { return m_drawer.get(); }
    SceneNode* GetCursorModel() const { return m_cursorModel.get(); }
    const std::vector<std::unique_ptr<BrickVisual>>& GetBrickVisuals() const { return m_brickVisuals; }
    TextView* GetTextView() const { return m_textView.get(); }
    AnimationView* GetAnimationView() const { return m_animationView.get(); }
    BrickView* GetBrickView() const { return m_brickView.get(); }
    sound::StreamSource* GetMusic() const { return m_music.GetStream(); }
    int GetMusicIndex() const { return m_musicIndex; }
    const Matrix4& GetCameraOrbit() const { return m_cameraOrbit; }

private:
    // A click kept for the next HandleInput: the widget may be gone by then.
    struct Click {
        String name;
        // The palette entry's brick type index, -1 for other widgets.
        int paletteType;
        bool dropItem;
    };

    QalEdit(GameListener* gameListener, Game* game, GuiDrawerMaker drawers);

    // The drawer and the panel's window in the window stack; false without
    // a drawer.
    bool BuildGui();
    void ActOnClicks();
    void ActOnClick(const Click& click);
    void ChoosePaletteType(int type);
    void SetDropItems(const String& item);
    void Scramble();
    void SaveCurrentLevel();
    void EnterMode(int mode);
    // After a sub-view's answer "k".
    void LeaveSubView();
    void PlaceCamera(const Matrix4& orbit, float distance);
    // The view's own keys; the state's are EditorKeys'.
    // Y, B and T open a sub-view, Escape leaves the input to the menu.
    void HandleModeKeys(InputState& input);
    // Backspace puts the camera back, W, S, A and D move it when let go
    // after a press without Ctrl.
    void CameraKeys(InputState& input);
    // The drawer's pointer hangs from the mouse point.
    void MovePointer(const InputState& input);
    void UpdateCursorModel();
    // All groups' bricks, drawn at once, then the animation view over them.
    void DrawUnderAnimationView(float dt, RenderList& list);
    // The current group's bricks, the selection, background, brick cursor,
    // guides and panel; the level's music goes on.
    void DrawBrickEditor(float dt, RenderList& list);
    // The panel and the pointer, drawn when the list runs.
    void QueueGui(float dt, RenderList& list);
    // The current group when it holds bricks of the level, else the lowest
    // group that does; the current one for a level without bricks.
    int GroupToOpenOn() const;
    BrickVisual* FindVisual(int brickId) const;
    bool HasSelection() const;

    GameListener* m_gameListener;
    Game* m_game;
    GuiDrawerMaker m_drawers;
    EditorState m_state;
    EditorKeys m_keys;
    std::vector<std::unique_ptr<BrickVisual>> m_brickVisuals;
    // The same visuals by brick id, so that a frame finds each at once.
    std::vector<BrickVisual*> m_visualOfId;
    std::unique_ptr<SceneNode> m_cursorModel;
    Theme m_theme;
    EditorDrawing m_drawing;
    int m_mode = kBricks;
    Matrix4 m_cameraOrbit;
    float m_cameraDistance = kStartDistance;
    // Keys let go without Ctrl: the camera keys, by their place under the
    // left hand whatever the layout calls them, and the mode keys, by their
    // labels.
    PlainKeys m_plainKeys;
    // A stream that ran dry while a sub-view had the frame goes on where
    // it stopped.
    sound::MusicFader m_music;
    int m_musicIndex = -1;
    std::unique_ptr<QalGuiDrawerBase> m_drawer;
    EditorPanel m_panel;
    std::vector<Click> m_clicks;
    // The editor had mouse and keys in the last frame in mode 0.
    bool m_hadInput = true;
    // The palette shows the types as they were when it was built; leaving
    // the brick-type view builds it again.
    bool m_rebuildPalette = false;
    std::unique_ptr<TextView> m_textView;
    std::unique_ptr<AnimationView> m_animationView;
    std::unique_ptr<BrickView> m_brickView;
};
