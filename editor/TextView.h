#pragma once
#include "editor/GuiDrawerMaker.h"
#include "gui/GuiEvent.h"
#include "gui/GuiInputDispatcher.h"
#include "view/ModelViewBase.h"

class Game;
class InputState;
class RenderList;

// The level editor's text view: the level info dialog in its edit mode,
// where the level's texts are typed and applied to the level.
class TextView : public ModelViewBase, public GuiInputDispatcher, public WidgetListener {
public:
    // HandleInput's answer that asks the editor to leave the view.
    static constexpr unsigned char kLeave = 'k';

    // Both are the same Game; neither is owned. Null on failure.
    static TextView* Create(GameListener* listener, Game* game, GuiDrawerMaker drawers = GuiDrawerMaker());
    ~TextView() override;
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    // Fills the dialog for the level (the file is not used).
    void InitLevel(String levelFile) override;
    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    void OnEvent(const GuiEvent& event) override;
    // Once per frame while the view is active.
    void Draw(float dt, RenderList& list);

private:
    TextView(GameListener* listener, Game* game, GuiDrawerMaker drawers);

    GameListener* m_pListener;
    Game* m_pGame;
    GuiDrawerMaker m_Drawers;
};
