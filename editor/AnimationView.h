#pragma once
#include "editor/GuiDrawerMaker.h"
#include "gui/GuiInputDispatcher.h"
#include "gui/GuiEvent.h"
#include "view/ModelViewBase.h"

#include <memory>

class Animation;
class AnimationKey;
class Button;
class Game;
class GridWidget;
class InputState;
class QalGuiDrawerBase;
class RenderList;
class ScrollList;

// The level editor's keyframe editor: a panel at the right edge with the
// tree's nodes, the twelve groups and the selected node's keys, a panel for
// the selected key, and the tree drawn as lines over the level. Clicks that
// change the tree, the keys or the groups take effect on the lists at the
// next Draw, since they arrive while the very widgets a rebuild deletes are
// delivering their events.
class AnimationView : public ModelViewBase, public GuiInputDispatcher, public WidgetListener {
public:
    // HandleInput's answer that asks the editor to leave the view.
    static constexpr unsigned char kLeave = 'k';
    static constexpr float kTurn = 3.141592f / 32.0f;
    // The keys move a key no further from its node than this on each axis,
    // so that its position line has a longest form the panel holds.
    static constexpr float kPositionLimit = 999.99f;

    // Both are the same Game: SetAnimationTime and AdvanceAnimation go to
    // the listener, the level is read and edited in place. Neither is owned.
    static std::unique_ptr<AnimationView> Create(GameListener* listener, Game* game,
                                                 GuiDrawerMaker drawers = GuiDrawerMaker());
    AnimationView(GameListener* listener, Game* game, GuiDrawerMaker drawers);
    ~AnimationView() override;
    AnimationView(const AnimationView&) = delete;
    AnimationView& operator=(const AnimationView&) = delete;

    // The GameListener's InitLevel: builds the GUI anew (the level file is
    // not used).
    void InitLevel(String levelFile) override { BuildGui(levelFile); }
    void BuildGui(const String& levelFile);

    // Routes mouse and keys to the panel, edits the selected key from the
    // keyboard and turns or moves the camera; kLeave on Escape or F5.
    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    // Clicks on the panel's widgets.
    void OnEvent(const GuiEvent& event) override;
    // Once per frame: pending changes, the animation, the tree's lines and
    // the GUI queued on the list.
    void Draw(float dt, RenderList& list);

    void BuildLists();
    void BuildKeyList(int unused = 0);
    void BuildKeyPanel(int key);

    // The selected node's animation, or null.
    Animation* SelectedAnimation();
    // The selected key of the selected node, or null.
    AnimationKey* SelectedKey();

    bool IsPlaying() const { return m_playing; }
    float GetStep() const { return m_step; }
    int GetSelectedGroup() const { return m_selectedGroup; }
    int GetSelectedNode() const { return m_selectedNode; }
    int GetSelectedKey() const { return m_selectedKey; }
    QalGuiDrawerBase* GetDrawer() const { return m_drawer.get(); }
    GridWidget* GetRoot() const { return m_root; }

    // Set by the editor when it enters the view; the next Draw puts the
    // camera back to its start.
    bool m_resetCamera = true;

private:
    void RotateSelectedKey(int axis, float angle);
    void ResetSelectedKeyRotation();
    void MoveSelectedKey(int axis, float distance);
    // Writes the key's matrix back as its quaternion and shows it.
    void StoreRotation(AnimationKey& key);
    void ShowPosition(const AnimationKey& key);
    void AddChild();
    void ForgetKeyPanel();
    // Plays or stops the animation; the play button offers the other.
    void TogglePlaying();
    static const char* PlayCaption(bool playing) { return playing ? "Stop" : "Play"; }
    void DrawTree(RenderList& list) const;

    Game* m_game;
    GameListener* m_listener;
    GuiDrawerMaker m_drawers;
    std::unique_ptr<QalGuiDrawerBase> m_drawer;
    GridWidget* m_root = nullptr;
    GridWidget* m_rightPanel = nullptr;
    ScrollList* m_groupList = nullptr;
    ScrollList* m_nodeList = nullptr;
    GridWidget* m_keyPanel = nullptr;
    ScrollList* m_keyList = nullptr;
    int m_selectedGroup = 0;
    int m_selectedNode = 0;
    int m_selectedKey = 0;
    bool m_rebuildLists = false;
    bool m_removeKey = false;
    float m_step = 1.0f;
    bool m_playing = true;
};
