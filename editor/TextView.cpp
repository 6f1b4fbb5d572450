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
    : m_pListener(listener), m_pGame(game), m_Drawers(std::move(drawers)), m_pDialog(new LevelInfoDialog)
{
    // Either drawer may be missing; the view works without its drawing.
    if (pageDrawers.create)
        m_pPageDrawer = pageDrawers.create(&m_windows);
    if (m_Drawers.create)
        m_pEditorDrawer = m_Drawers.create(&m_windows);

    float size[2];
    GetScreenSize(size);
    const int w = int(size[0]);
    const int h = int(size[1]);
    m_pPanel = new GridWidget("anim.anim", 0, 0, w, h, 2, 3);
    m_pPanel->SetRow(0, 0.0f, h - 20, 0, 0);
    m_pPanel->SetRow(1, 0.0f, 20, 0, 0);
    m_pPanel->SetColumn(0, 0.0f, 100, 0, 0);
    m_pPanel->SetColumn(1, 0.0f, 100, 0, 0);
    m_pPanel->SetColumn(2, 0.0f, w - 200, 0, 0);
    m_pPanel->Show();
    m_windows.Push(m_pPanel);

    auto* cancel = new Button("exit", "Cancel");
    auto* ok = new Button("ok", "Ok");
    for (Button* button : {cancel, ok}) {
        button->Show();
        button->AddListener(this);
    }
    m_pPanel->SetCell(1, 0, cancel, 192);
    m_pPanel->SetCell(1, 1, ok, 192);
    m_pPanel->Layout();
}

TextView::~TextView()
{
    // A dialog never placed belongs to no window.
    if (!m_pDialog->GetParent())
        delete m_pDialog;
    // The drawers go before the window stack they draw.
    m_pPageDrawer.reset();
    m_pEditorDrawer.reset();
}

void TextView::InitLevel(String)
{
    if (!m_pGame)
        return;
    m_pDialog->SetLevelForEdit(*m_pGame);
    CentreWidget(*m_pDialog);
    // Placed again in the same cell, the dialog stays where it is.
    m_pPanel->SetCell(0, 1, m_pDialog, 192);
    // The fill made new lines: they take the in-game skin by their names.
    if (m_pPageDrawer)
        m_pPageDrawer->ApplyGfx(*m_pDialog);
    FocusTheLines();
}

void TextView::FocusTheLines()
{
    // Keys reach the line that shows the caret only through the panel's
    // focus, which a click on "Ok" or "Cancel" takes to the button.
    if (m_pPanel->HasChild(m_pDialog))
        m_pPanel->SetFocus(m_pDialog);
}

void TextView::Apply()
{
    if (m_pListener)
        m_pDialog->ApplyEdit(*m_pListener);
}

void TextView::OnEvent(const GuiEvent& event)
{
    if (event.code != GuiEvent::Click || !event.target)
        return;
    const String& name = event.target->GetName();
    if (name == "ok") {
        Apply();
        m_bClose = true;
    } else if (name == "exit") {
        // The typed lines go when the view is left: the click arrives while
        // the dialog's inputs are drawn.
        m_bDiscard = true;
        m_bClose = true;
    }
}

unsigned char TextView::HandleInput(unsigned char mask, InputState& input)
{
    const unsigned char kinds = mask & Get();
    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if (m_pEditorDrawer && (kinds & Mouse) && m_Drawers.cursor) {
        if (Sprite* cursor = m_Drawers.cursor(*m_pEditorDrawer)) {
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
        m_bClose = false;
        FocusTheLines();
        return kLeave;
    }
    if (m_bClose) {
        m_bClose = false;
        if (m_bDiscard) {
            m_bDiscard = false;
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
    if (m_pPageDrawer) {
        // The caret's clock reads the frame time the owner wrote.
        m_pPageDrawer->frameTime = dt;
        list.AddPreRender(m_pPageDrawer.get());
    }
    if (m_pEditorDrawer && m_Drawers.cursor)
        if (Sprite* cursor = m_Drawers.cursor(*m_pEditorDrawer))
            cursor->AddToRenderList(&list);
}
