#pragma once
#include "editor/GuiDrawerMaker.h"
#include "gui/GuiEvent.h"
#include "gui/GuiInputDispatcher.h"
#include "view/ModelViewBase.h"

#include <memory>

class Game;
class GridWidget;
class InputState;
class LevelInfoDialog;
class QalGuiDrawerBase;
class RenderList;

// The level editor's text view: the level info dialog in its edit mode,
// where the level's texts are typed and applied to the level. "Ok" and
// Escape apply the lines typed; "Cancel" drops them.
class TextView : public ModelViewBase, public GuiInputDispatcher, public WidgetListener {
public:
    // HandleInput's answer that asks the editor to leave the view.
    static constexpr unsigned char kLeave = 'k';

    // Both are the same Game; neither is owned. Null on failure. The
    // drawers' maker gives the editor drawer, whose pointer the view shows;
    // the page is drawn with the in-game look.
    static std::unique_ptr<TextView> Create(GameListener* listener, Game* game,
                                            GuiDrawerMaker drawers = GuiDrawerMaker());
    // The same with the drawer of the page made by pageDrawers.
    static std::unique_ptr<TextView> Create(GameListener* listener, Game* game, GuiDrawerMaker drawers,
                                            GuiDrawerMaker pageDrawers);
    ~TextView() override;
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    // Fills the dialog for the level (the file is not used).
    void InitLevel(String levelFile) override;
    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    void OnEvent(const GuiEvent& event) override;
    // Once per frame while the view is active.
    void Draw(float dt, RenderList& list);

    LevelInfoDialog& GetDialog() const { return *m_dialog; }
    GridWidget* GetPanel() const { return m_panel; }
    QalGuiDrawerBase* GetPageDrawer() const { return m_pageDrawer.get(); }
    QalGuiDrawerBase* GetEditorDrawer() const { return m_editorDrawer.get(); }

private:
    TextView(GameListener* listener, Game* game, GuiDrawerMaker drawers, GuiDrawerMaker pageDrawers);
    void Apply();
    // Gives the keys back to the dialog's line with the caret.
    void FocusTheLines();

    GameListener* m_listener;
    Game* m_game;
    GuiDrawerMaker m_drawers;
    std::unique_ptr<QalGuiDrawerBase> m_pageDrawer;
    std::unique_ptr<QalGuiDrawerBase> m_editorDrawer;
    GridWidget* m_panel = nullptr;
    // The dialog is held here until the first InitLevel places it in the
    // panel, which owns it from then on.
    std::unique_ptr<LevelInfoDialog> m_unplacedDialog;
    LevelInfoDialog* m_dialog;
    bool m_close = false;
    // Cancel was clicked: the dialog is filled from the level again.
    bool m_discard = false;
};
