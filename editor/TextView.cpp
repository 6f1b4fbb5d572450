#include "editor/TextView.h"

#include "gui/Button.h"
#include "gui/GameGuiDrawer.h"
#include "gui/GridWidget.h"
#include "gui/GuiDrawing.h"
#include "gui/InputState.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Screen.h"
#include "platform/VirtualKey.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "view/playing/LevelInfoDialog.h"

namespace {

// Half the editor drawer's 32 x 32 pointer.
constexpr float kPointerHalf = 16.0f;

} // namespace

std::unique_ptr<TextView> TextView::Create(GameListener* listener, Game* game, GuiDrawerMaker drawers)
{
    GuiDrawerMaker page;
    page.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
        return GameGuiDrawer::Create(windows);
    };
    return Create(listener, game, std::move(drawers), std::move(page));
}

std::unique_ptr<TextView> TextView::Create(GameListener* listener, Game* game, GuiDrawerMaker drawers,
                                           GuiDrawerMaker pageDrawers)
{
    return std::unique_ptr<TextView>(new TextView(listener, game, std::move(drawers), std::move(pageDrawers)));
}

TextView::TextView(GameListener* listener, Game* game, GuiDrawerMaker drawers, GuiDrawerMaker pageDrawers)
    : m_listener(listener), m_game(game), m_drawers(std::move(drawers)),
      m_unplacedDialog(std::make_unique<LevelInfoDialog>()), m_dialog(m_unplacedDialog.get())
{
    // Either drawer may be missing; the view works without its drawing.
    if (pageDrawers.create)
        m_pageDrawer = pageDrawers.create(&m_windows);
    if (m_drawers.create)
        m_editorDrawer = m_drawers.create(&m_windows);
    // The lines are typed no longer than the page drawer shows them.
    m_dialog->SetMeasure(m_pageDrawer.get());

    float size[2];
    GetScreenSize(size);
    const int w = int(size[0]);
    const int h = int(size[1]);
    m_panel = new GridWidget("anim.anim", 0, 0, w, h, 2, 3);
    m_panel->SetRow(0, 0.0f, h - 20, 0, 0);
    m_panel->SetRow(1, 0.0f, 20, 0, 0);
    m_panel->SetColumn(0, 0.0f, 100, 0, 0);
    m_panel->SetColumn(1, 0.0f, 100, 0, 0);
    m_panel->SetColumn(2, 0.0f, w - 200, 0, 0);
    m_panel->Show();
    m_windows.Push(m_panel);

    auto* cancel = new Button("exit", "Cancel");
    auto* ok = new Button("ok", "Ok");
    for (Button* button : {cancel, ok}) {
        button->Show();
        button->AddListener(this);
    }
    m_panel->SetCell(1, 0, cancel, 192);
    m_panel->SetCell(1, 1, ok, 192);
    m_panel->Layout();
}

TextView::~TextView()
{
    // The drawers go before the window stack they draw.
    m_pageDrawer.reset();
    m_editorDrawer.reset();
}

void TextView::InitLevel(String)
{
    if (!m_game)
        return;
    m_dialog->SetLevelForEdit(*m_game);
    CentreWidget(*m_dialog);
    // Placed again in the same cell, the dialog stays where it is; placed
    // the first time, it is the panel's from then on.
    m_panel->SetCell(0, 1, m_dialog, 192);
    if (m_dialog->GetParent() == m_panel)
        m_unplacedDialog.release();
    // The fill made new lines: they take the in-game skin by their names.
    if (m_pageDrawer)
        m_pageDrawer->ApplyGfx(*m_dialog);
    FocusTheLines();
}

void TextView::FocusTheLines()
{
    // Keys reach the line that shows the caret only through the panel's
    // focus, which a click on "Ok" or "Cancel" takes to the button.
    if (m_panel->HasChild(m_dialog))
        m_panel->SetFocus(m_dialog);
}

void TextView::Apply()
{
    if (m_listener)
        m_dialog->ApplyEdit(*m_listener);
}

void TextView::OnEvent(const GuiEvent& event)
{
    if (event.code != GuiEvent::Click || !event.target)
        return;
    const String& name = event.target->GetName();
    if (name == "ok") {
        Apply();
        m_close = true;
    } else if (name == "exit") {
        // The typed lines go when the view is left: the click arrives while
        // the dialog's inputs are drawn.
        m_discard = true;
        m_close = true;
    }
}

unsigned char TextView::HandleInput(unsigned char mask, InputState& input)
{
    const unsigned char kinds = mask & Get();
    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if (m_editorDrawer && (kinds & Mouse) && m_drawers.cursor) {
        if (Sprite* cursor = m_drawers.cursor(*m_editorDrawer)) {
            float size[2];
            GetScreenSize(size);
            const float px = float(int(size[0] * input.mousePosition.x));
            const float py = size[1] - (size[1] - float(int(size[1] * input.mousePosition.y)));
            // Hung from the mouse point by its top-left corner, where the
            // arrow's tip is, so that it points where clicks land.
            cursor->SetPosition2D(px + kPointerHalf, py - kPointerHalf);
        }
    }
    if ((kinds & Mouse) && (kinds & Keyboard) && input.KeyReleased(platform::kVkEscape)) {
        // Escape keeps the edit, as "Ok" does.
        Apply();
        m_close = false;
        FocusTheLines();
        return kLeave;
    }
    if (m_close) {
        m_close = false;
        if (m_discard) {
            m_discard = false;
            // The next visit shows the level's texts, not what was typed.
            InitLevel(String());
        }
        FocusTheLines();
        return kLeave;
    }
    return r;
}

void TextView::Draw(float dt, RenderList& list)
{
    if (Get() == Active)
        return;
    if (m_pageDrawer) {
        // The caret's clock reads the frame time the owner wrote.
        m_pageDrawer->frameTime = dt;
        list.AddPreRender(m_pageDrawer.get());
    }
    if (m_editorDrawer && m_drawers.cursor)
        if (Sprite* cursor = m_drawers.cursor(*m_editorDrawer))
            cursor->AddToRenderList(&list);
}
