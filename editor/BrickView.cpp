#include "editor/BrickView.h"

// Placeholder until the brick-type view is built: it shows nothing and
// leaves at once.

BrickView* BrickView::Create(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers)
{
    return new BrickView(listener, game, theme, std::move(drawers));
}

BrickView::BrickView(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers)
    : m_pListener(listener), m_pGame(game), m_pTheme(theme), m_Drawers(std::move(drawers))
{
}

BrickView::~BrickView() = default;

void BrickView::InitLevel(String) {}
unsigned char BrickView::HandleInput(unsigned char, InputState&) { return kLeave; }
void BrickView::OnEvent(const GuiEvent&) {}
void BrickView::Draw(float, RenderList&) {}
