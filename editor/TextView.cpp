#include "editor/TextView.h"

// Placeholder until the text view is built: it shows nothing and leaves at
// once.

TextView* TextView::Create(GameListener* listener, Game* game, GuiDrawerMaker drawers)
{
    return new TextView(listener, game, std::move(drawers));
}

TextView::TextView(GameListener* listener, Game* game, GuiDrawerMaker drawers)
    : m_pListener(listener), m_pGame(game), m_Drawers(std::move(drawers))
{
}

TextView::~TextView() = default;

void TextView::InitLevel(String) {}
unsigned char TextView::HandleInput(unsigned char, InputState&) { return kLeave; }
void TextView::OnEvent(const GuiEvent&) {}
void TextView::Draw(float, RenderList&) {}
