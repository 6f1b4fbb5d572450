#pragma once
#include "editor/GuiDrawerMaker.h"
#include "gui/GuiEvent.h"
#include "gui/GuiInputDispatcher.h"
#include "view/ModelViewBase.h"

class Game;
class InputState;
class RenderList;
class Theme;

// The level editor's brick-type view: the list of the game description's
// brick types and an editor for the chosen one (name, values, flags, files,
// effects), saving the description and the editor's theme, with a spinning
// preview of the type's model.
class BrickView : public ModelViewBase, public GuiInputDispatcher, public WidgetListener {
public:
    // HandleInput's answer that asks the editor to leave the view.
    static constexpr unsigned char kLeave = 'k';

    // Listener and game are the same Game; the theme is the editor's. None
    // is owned. Null on failure.
    static BrickView* Create(GameListener* listener, Game* game, Theme* theme,
                             GuiDrawerMaker drawers = GuiDrawerMaker());
    ~BrickView() override;
    BrickView(const BrickView&) = delete;
    BrickView& operator=(const BrickView&) = delete;

    // Shows the view: makes its drawer the first time, builds its GUI after
    // (the file is not used).
    void InitLevel(String levelFile) override;
    unsigned char HandleInput(unsigned char mask, InputState& input) override;
    void OnEvent(const GuiEvent& event) override;
    // Once per frame while the view is active.
    void Draw(float dt, RenderList& list);

private:
    BrickView(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers);

    GameListener* m_pListener;
    Game* m_pGame;
    Theme* m_pTheme;
    GuiDrawerMaker m_Drawers;
};
