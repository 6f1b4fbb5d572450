#include "editor/QalEdit.h"

#include "core/Log.h"
#include "core/MemoryFile.h"
#include "core/PackageList.h"
#include "core/PathNames.h"
#include "core/Random.h"
#include "core/Ray.h"
#include "core/Sphere.h"
#include "core/Transform.h"
#include "editor/AnimationView.h"
#include "editor/BrickView.h"
#include "editor/CameraDrag.h"
#include "editor/CopyCommand.h"
#include "editor/DeleteCommand.h"
#include "editor/EditorGuiDrawer.h"
#include "editor/MirrorCopyCommand.h"
#include "editor/PowerUpTitle.h"
#include "editor/SelectCommand.h"
#include "editor/TextView.h"
#include "editor/TransformCommand.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/PlayPlane.h"
#include "game/PowerUpFactory.h"
#include "gui/Button.h"
#include "gui/GridWidget.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/Spinner.h"
#include "gui/TextWidget.h"
#include "platform/VirtualKey.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "view/visuals/BrickVisual.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

const char* const kCursorFile = "data/gui/brickcursor/cursor.hi";
constexpr int kGroups = BRICK_GROUP_COUNT;
constexpr int kPowerUps = 32;
// The buttons turn by a little less than the keys.
constexpr float kButtonTurn = 1.57079f;
constexpr float kKeyTurn = 1.570796f;
constexpr float kFineTurn = 0.785398f;
constexpr float kExplosionRadius = 8.0f;
constexpr float kCameraStep = 5.0f;
// The panel's rows: titles and buttons as high as the font, the button
// bar's six rows of buttons and its row of spinners.
constexpr int kTitleHeight = 14;
constexpr int kButtonHeight = 15;
constexpr int kLabelHeight = 15;
constexpr int kSpinnerHeight = 45;
constexpr int kSpinnerWidth = 38;
// Six rows of buttons and one for whether the last save worked.
constexpr int kButtonRowsHeight = 7 * (kButtonHeight + 3);
constexpr int kSpinnerRowsHeight = kLabelHeight + 3 + kSpinnerHeight;
constexpr int kButtonBarHeight = kButtonRowsHeight + 3 + kSpinnerRowsHeight;
constexpr float kDropItemElevator = 18.0f;
// The camera looks at the field from where the player sees it, so a level
// shows where the game plays it; the grid lies round the same point.
constexpr Vector3 kFieldCentre(PROJECTION_EYE.x, PROJECTION_EYE.y, 0.0f);
constexpr float kGridSpacing = 4.0f;
constexpr int kGridHalfLines = 10;

// The grid's middle: its crossing nearest the field's centre, so that its
// lines run through whole coordinates.
Vector3 GridCentre()
{
    return Vector3(std::round(kFieldCentre.x / kGridSpacing) * kGridSpacing,
                   std::round(kFieldCentre.y / kGridSpacing) * kGridSpacing, 0.0f);
}

using namespace platform;

const ColorRGBA kLightInEditor{200, 200, 200, 255};
const ColorRGBA kLightInAnimation{255, 255, 0, 255};

String GroupButtonName(int group)
{
    String name;
    name.Format("editor.buttons.Group%d", group);
    return name;
}

TextWidget* Title(const char* text)
{
    return new TextWidget("name", 0, 0, 0, 0, text);
}

bool HasWindow()
{
    return rnd::OGL::GetInstance().GetWindow() != nullptr;
}

void Clear(GLbitfield buffers)
{
    if (!HasWindow())
        return;
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(buffers);
}

Vector3 RandomJitter()
{
    // (r % 1000 - 500) x 0.00005: from -0.025 to +0.02495.
    auto draw = [] { return float(Random::Program().Next() % 1000 - 500) * 0.00005f; };
    Vector3 d;
    d.z = draw();
    d.y = draw();
    d.x = draw();
    return d;
}

bool IsZero(const Vector3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// A played level: time ran on it, the game ended on it, or bricks of its
// file are gone.
bool WasPlayed(const Game& game)
{
    return game.levelTime > 0.0f || game.gameOver || game.bricks.size() < game.level.brickRecords.size();
}

} // namespace

GuiDrawerMaker QalEdit::EditorDrawers()
{
    GuiDrawerMaker maker;
    maker.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
        return EditorGuiDrawer::Create(windows);
    };
    maker.cursor = [](QalGuiDrawerBase& drawer) -> Sprite* {
        auto* editorDrawer = dynamic_cast<EditorGuiDrawer*>(&drawer);
        return editorDrawer ? &editorDrawer->Cursor() : nullptr;
    };
    return maker;
}

std::unique_ptr<EditorView> QalEdit::CreateView(GameListener* gameListener, Game* game)
{
    return Create(gameListener, game);
}

std::unique_ptr<QalEdit> QalEdit::Create(GameListener* gameListener, Game* game, GuiDrawerMaker drawers)
{
    std::unique_ptr<QalEdit> editor(new QalEdit(gameListener, game, drawers));
    if (!editor->BuildGui()) {
        editor.reset();
        Log::Write("QalEdit::Create : Unable to create view");
        return nullptr;
    }
    editor->m_pTextView = TextView::Create(gameListener, game, drawers);
    if (!editor->m_pTextView) {
        Log::Write("QalEdit::Create : Unable to create text view");
        return nullptr;
    }
    editor->m_pTextView->Set(StateFlags::All);
    editor->m_pAnimationView = AnimationView::Create(gameListener, game, drawers);
    if (!editor->m_pAnimationView) {
        Log::Write("QalEdit::Create : Unable to create animation view");
        return nullptr;
    }
    editor->m_pAnimationView->Set(StateFlags::All);
    editor->m_pBrickView = BrickView::Create(gameListener, game, &editor->m_Theme, drawers);
    if (!editor->m_pBrickView) {
        Log::Write("QalEdit::Create : Unable to create m_pBrickView view");
        return nullptr;
    }
    editor->m_pBrickView->Set(StateFlags::All);
    return editor;
}

QalEdit::QalEdit(GameListener* gameListener, Game* game, GuiDrawerMaker drawers)
    : m_pGameListener(gameListener), m_pGame(game), m_Drawers(std::move(drawers)), m_State(gameListener, game)
{
    m_pCursorModel = LoadHierarchy(kCursorFile);
    if (m_pGame) {
        // A level that was played has lost bricks or moved them; the editor
        // edits the level as its file holds it, so saving keeps every brick.
        if (WasPlayed(*m_pGame) && !m_pGame->level.levelFile.empty())
            m_pGame->LoadLevel(m_pGame->level.levelFile);
        // Paused outright: a pause toggle waiting in the game would unpause
        // it when the application had paused it meanwhile.
        m_pGame->paused = true;
        m_pGame->inputFlags &= uint8_t(~GAME_INPUT_PAUSE);
        // A description without a theme leaves the theme empty; the name
        // comes from the data, so it is checked as the playing view checks it.
        const String& theme = m_pGame->description.theme;
        if (!theme.empty() && CheckDataPath(theme, "QalEdit::QalEdit") && !m_Theme.LoadFromFile(theme))
            Log::Printf("QalEdit::QalEdit : Could not load theme '%s'", theme.c_str());
    }
    if (Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
        camera->SetPosition(kFieldCentre + Vector3(0.0f, 0.0f, kStartDistance));
        camera->LookAt(kFieldCentre, Vector3(0.0f, 1.0f, 0.0f));
    }
    // The brick cursor starts where the camera looks, on the grid, with no
    // box spanned.
    m_State.m_cursor = m_State.m_anchor = GridCentre();
    UpdateCursorModel();
}

QalEdit::~QalEdit()
{
    for (BrickVisual* visual : m_BrickVisuals)
        delete visual;
    m_BrickVisuals.clear();
    m_VisualOfId.clear();
    // The drawer goes before the window stack it draws, the sub-views
    // before the theme the brick-type view edits.
    m_pDrawer.reset();
    m_pTextView.reset();
    m_pAnimationView.reset();
    m_pBrickView.reset();
    m_pCursorModel.reset();
    m_Music.Close();
    m_State.m_selection.clear();
}

// --- The panel ---

bool QalEdit::BuildGui()
{
    if (!m_pDrawer) {
        if (m_Drawers.create)
            m_pDrawer = m_Drawers.create(&m_windows);
        if (!m_pDrawer)
            return false;
    }
    float size[2];
    GetScreenSize(size);
    const int w = int(size[0]);
    const int h = int(size[1]);

    m_pMainPanel = new GridWidget("anim.main", 0, 0, w, h, 1, 2);
    m_pMainPanel->SetRow(0, 0.0f, h, 0, 0);
    const int panelWidth = EditorGuiDrawer::PanelWidth(size[0]);
    m_pMainPanel->SetColumn(0, 1.0f, 0, 0, 0);
    m_pMainPanel->SetColumn(1, 0.0f, panelWidth, 0, 0);

    auto* right = new GridWidget("anim.main.right", 0, 0, panelWidth, h, 7, 1);
    right->tag = EditorGuiDrawer::kPanelTag;
    right->SetColumn(0, 1.0f, 0, 0, 0);
    struct Row {
        float weight;
        int fixed, margin;
    };
    // The titles keep the room above them and take the font's height.
    static const Row kRows[7] = {{0, kTitleHeight, 11}, {0, 45, 0},   {0, kTitleHeight, 11},   {0.5f, 0, 0},
                                 {0, kTitleHeight, 11}, {0.5f, 0, 0}, {0, kButtonBarHeight, 0}};
    for (unsigned row = 0; row < 7; ++row)
        right->SetRow(row, kRows[row].weight, kRows[row].fixed, kRows[row].margin, 0);

    m_pMainPanel->SetCell(0, 1, right, 192);
    m_windows.Push(m_pMainPanel);
    m_pDrawer->ApplyGfx(*m_pMainPanel);

    BuildPalette();
    BuildButtonBar();
    BuildDropItemList();

    right->SetCell(0, 0, Title("Groups"), 192);
    right->SetCell(1, 0, m_pGroupBar, 192);
    right->SetCell(2, 0, Title("Brick type"), 192);
    right->SetCell(3, 0, m_pPalette, 192);
    right->SetCell(4, 0, Title("Bonus Power"), 192);
    right->SetCell(5, 0, m_pDropItemList, 192);
    right->SetCell(6, 0, m_pButtonBar, 192);

    m_pMainPanel->Layout();
    m_pDropItemList->Hide();
    return true;
}

void QalEdit::BuildPalette()
{
    if (!m_pPalette) {
        m_pPalette = new ScrollList("editor.palette", 0, 0, 140, 150, 25.0f, 20.0f);
        m_pPalette->Show();
        m_pPalette->AddListener(this);
    } else {
        m_pPalette->Clear();
    }
    if (!m_pGame)
        return;
    std::vector<TextWidget*> entries;
    const std::vector<BrickType>& types = m_pGame->description.brickTypes;
    for (std::size_t i = 0; i < types.size(); ++i) {
        String shown = types[i].name;
        shown.ToLower();
        if (shown.empty())
            continue;
        String name;
        name.Format("editor.%s", types[i].name.c_str());
        const int n = int(i);
        auto* entry = new TextWidget(name, int(float(n % 6) * 125.0f), int(float(n / 6) * 15.0f + 530.0f), 125, 15,
                                     shown);
        // Clicks find the type by index: names change and may look like a
        // button's.
        entry->tag = n;
        entry->AddListener(this);
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const TextWidget* a, const TextWidget* b) {
        return std::strncmp(a->text.c_str(), b->text.c_str(), 100) < 0;
    });
    for (TextWidget* entry : entries) {
        m_pPalette->AddItem(entry);
        // A rebuilt palette still marks the type in hand.
        if (entry->tag == m_State.m_paletteType)
            m_pPalette->Select(entry);
    }
}

void QalEdit::BuildButtonBar()
{
    // Two buttons a row, under "Save" whether the last save worked, and the
    // three spinners below them in a row of their own, so that every caption
    // shows whole in the narrowest panel.
    m_pButtonBar = new GridWidget("game.main.right", 0, 0, 200, kButtonBarHeight, 2, 1);
    m_pButtonBar->SetColumn(0, 1.0f, 0, 0, 0);
    m_pButtonBar->SetRow(0, 0.0f, kButtonRowsHeight, 0, 0);
    m_pButtonBar->SetRow(1, 0.0f, kSpinnerRowsHeight, 3, 0);
    auto* buttons = new GridWidget("game.main.right", 0, 0, 200, kButtonRowsHeight, 7, 2);
    for (unsigned column = 0; column < 2; ++column)
        buttons->SetColumn(column, 0.5f, 0, 3, 0);
    for (unsigned row = 0; row < 7; ++row)
        buttons->SetRow(row, 0.0f, kButtonHeight, 3, 0);
    struct Cell {
        unsigned row, column;
        const char* name;
        const char* caption;
    };
    static const Cell kButtons[] = {
        {0, 0, "editor.buttons.Animation", "Animation"}, {0, 1, "editor.buttons.Bricks", "Bricks"},
        {1, 0, "editor.buttons.Undo", "Undo"},           {1, 1, "editor.buttons.Copy", "Copy"},
        {2, 0, "editor.buttons.SetExplosion", "Explo"},  {2, 1, "editor.buttons.RemoveExplosion", "No-Explo"},
        {3, 0, "editor.buttons.RotX", "Yaw"},            {3, 1, "editor.buttons.RotY", "Pitch"},
        {4, 0, "editor.buttons.RotZ", "Roll"},           {4, 1, "editor.buttons.RotId", "Back"},
        {5, 0, "editor.buttons.Scramble", "Scramble"},   {5, 1, "editor.buttons.Save", "Save"},
    };
    for (const Cell& cell : kButtons) {
        auto* button = new Button(cell.name, cell.caption);
        button->AddListener(this);
        buttons->SetCell(cell.row, cell.column, button, 192);
    }
    m_pSaveStatus = new TextWidget("editor.saveStatus", 0, 0, 50, kButtonHeight, "");
    buttons->SetCell(6, 1, m_pSaveStatus, 192);
    m_pButtonBar->SetCell(0, 0, buttons, 192);
    auto* spinners = new GridWidget("game.main.right", 0, 0, 200, kSpinnerRowsHeight, 2, 3);
    for (unsigned column = 0; column < 3; ++column)
        spinners->SetColumn(column, 1.0f / 3.0f, 0, 3, 0);
    spinners->SetRow(0, 0.0f, kLabelHeight, 0, 0);
    spinners->SetRow(1, 0.0f, kSpinnerHeight, 3, 0);
    spinners->SetCell(0, 0, new TextWidget("", 200, 530, 50, kLabelHeight, "Backgr"), 192);
    spinners->SetCell(0, 1, new TextWidget("", "Music"), 192);
    spinners->SetCell(0, 2, new TextWidget("", 0, 0, 50, kLabelHeight, "Speed"), 192);
    if (m_pGame) {
        Level& level = m_pGame->level;
        // An empty list still gives a range that holds its minimum.
        const int lastBackground = std::max(0, int(m_Theme.backgrounds.size()) - 1);
        const int lastMusic = std::max(0, int(m_Theme.music.size()) - 1);
        // A third of their height for each of "+", the value and "-": the
        // font's height.
        spinners->SetCell(1, 0,
                          new IntSpinner("background", 0, 0, kSpinnerWidth, kSpinnerHeight, "+", "-", 0,
                                         lastBackground, 1, &level.background),
                          192);
        spinners->SetCell(1, 1,
                          new IntSpinner("music", 0, 0, kSpinnerWidth, kSpinnerHeight, "+", "-", 0, lastMusic, 1,
                                         &level.music),
                          192);
        spinners->SetCell(1, 2,
                          new FloatSpinner("speed", 0, 0, kSpinnerWidth, kSpinnerHeight, "+", "-", 0.0f,
                                           std::max(0.0f, level.maxspeed), 1.0f, &level.normalspeed),
                          192);
    }
    m_pButtonBar->SetCell(1, 0, spinners, 192);

    m_pGroupBar = new GridWidget("game.main.right", 0, 0, 200, 200, 3, 4);
    for (unsigned column = 0; column < 4; ++column)
        m_pGroupBar->SetColumn(column, 0.25f, 0, 0, 0);
    for (unsigned row = 0; row < 3; ++row)
        m_pGroupBar->SetRow(row, 0.33333334f, 0, 0, 0);
    for (int n = 0; n < kGroups; ++n) {
        // F1 to F11 choose groups 1 to 11, F12 group 0.
        String caption;
        caption.Format("F%d", n == 0 ? kGroups : n);
        auto* button = new Button(GroupButtonName(n), caption);
        button->AddListener(this);
        m_pGroupBar->SetCell(unsigned(n / 4), unsigned(n % 4), button, 192);
    }
    SetCurrentGroup(m_State.m_currentGroup);
}

void QalEdit::BuildDropItemList()
{
    // A narrow elevator leaves the longest power-up name room in the
    // narrowest panel.
    m_pDropItemList = new ScrollList("edit.dropitems", 0, 0, 200, 150, kDropItemElevator, 20.0f);
    m_pDropItemList->AddListener(this);
    auto* none = new TextWidget("None", 0, 0, 200, 15, "None");
    none->AddListener(this);
    m_pDropItemList->AddItem(none);
    for (int id = 0; id < kPowerUps; ++id) {
        // Heard by its own name, shown by the players' one.
        const char* name = PowerUpFactory::GetPowerName(id);
        auto* entry = new TextWidget(name, 0, 0, 200, 15, PowerUpTitle(id));
        Log::Printf("PowerUp : %s", name);
        m_pDropItemList->AddItem(entry);
        entry->AddListener(this);
    }
}

void QalEdit::SetCurrentGroup(int group)
{
    m_State.SetCurrentGroup(group);
    if (!m_pGroupBar)
        return;
    for (int n = 0; n < kGroups; ++n)
        if (Widget* button = m_pGroupBar->FindByName(GroupButtonName(n)))
            button->Show();
    if (Widget* button = m_pGroupBar->FindByName(GroupButtonName(group)))
        button->Hide();
}

// --- Clicks ---

void QalEdit::OnEvent(const GuiEvent& event)
{
    // The sub-views hear their own widgets; the editor's are not shown
    // while one of them is active.
    if (m_iMode != kBricks || event.code != GuiEvent::Click || !event.target)
        return;
    Click click{event.target->GetName(), -1, false};
    const WidgetContainer* parent = event.target->GetParent();
    if (m_pPalette && parent == &m_pPalette->GetContent())
        click.paletteType = event.target->tag;
    if (m_pDropItemList && parent == &m_pDropItemList->GetContent())
        click.dropItem = true;
    m_Clicks.push_back(click);
}

void QalEdit::ActOnClicks()
{
    std::vector<Click> clicks;
    clicks.swap(m_Clicks);
    for (const Click& click : clicks)
        ActOnClick(click);
}

void QalEdit::ActOnHeardClicks()
{
    // The sub-view in front hears its own widgets; the bar's clicks are
    // queued here once delivered.
    if (m_iMode == kTexts && m_pTextView)
        m_pTextView->GetWindows().DeliverQueuedEvents();
    else if (m_iMode == kAnimation && m_pAnimationView)
        m_pAnimationView->GetWindows().DeliverQueuedEvents();
    else if (m_iMode == kBrickTypes && m_pBrickView)
        m_pBrickView->GetWindows().DeliverQueuedEvents();
    m_windows.DeliverQueuedEvents();
    ActOnClicks();
}

void QalEdit::ActOnClick(const Click& click)
{
    if (click.paletteType >= 0) {
        ChoosePaletteType(click.paletteType);
        return;
    }
    if (!click.dropItem) {
        OnButton(click.name);
        return;
    }
    if (click.name == "None") {
        SetDropItems("");
        return;
    }
    for (int id = 0; id < kPowerUps; ++id)
        if (click.name == PowerUpFactory::GetPowerName(id))
            SetDropItems(click.name);
}

void QalEdit::ChoosePaletteType(int type)
{
    if (!m_pGame || type < 0 || type >= m_pGame->description.GetBrickTypeCount())
        return;
    m_State.m_paletteType = type;
    m_pCursorModel.reset();
    BrickTheme& look = m_Theme.GetBrickVisual(type);
    if (!look.visuals.empty())
        m_pCursorModel = look.visuals.back().GetInstanceCopy();
    m_State.Execute(std::make_unique<SelectCommand>(&m_State));
}

void QalEdit::SetDropItems(const String& item)
{
    for (Brick* brick : m_State.SelectedBricks())
        brick->dropItem = item;
}

bool QalEdit::OnButton(const String& name)
{
    if (name == "editor.buttons.Save") {
        SaveCurrentLevel();
    } else if (name == "editor.buttons.Copy") {
        m_State.Execute(std::make_unique<CopyCommand>(m_State.m_selection, &m_State, m_State.m_currentGroup));
    } else if (name == "editor.buttons.RotX") {
        Transform(Vector3(), Vector3(kButtonTurn, 0.0f, 0.0f), false);
    } else if (name == "editor.buttons.RotY") {
        Transform(Vector3(), Vector3(0.0f, kButtonTurn, 0.0f), false);
    } else if (name == "editor.buttons.RotZ") {
        Transform(Vector3(), Vector3(0.0f, 0.0f, kButtonTurn), false);
    } else if (name == "editor.buttons.RotId") {
        Transform(Vector3(), Vector3(), true);
    } else if (name == "editor.buttons.SetExplosion" || name == "editor.buttons.RemoveExplosion") {
        const float radius = name == "editor.buttons.SetExplosion" ? kExplosionRadius : 0.0f;
        for (Brick* brick : m_State.SelectedBricks())
            brick->explosionRadius = radius;
    } else if (name == "editor.buttons.Undo") {
        m_State.Undo();
    } else if (name == "editor.buttons.Animation") {
        EnterMode(kAnimation);
    } else if (name == "editor.buttons.Bricks") {
        m_iMode = kBrickTypes;
    } else if (name == "editor.buttons.Scramble") {
        Scramble();
    } else {
        for (int n = 0; n < kGroups; ++n)
            if (name == GroupButtonName(n))
                SetCurrentGroup(n);
        return false;
    }
    return true;
}

void QalEdit::Transform(const Vector3& move, const Vector3& angles, bool reset)
{
    m_State.Execute(std::make_unique<TransformCommand>(m_State.m_selection, &m_State, move, angles, reset));
}

void QalEdit::Scramble()
{
    const std::vector<Brick*> bricks = m_State.SelectedBricks();
    for (Brick* brick : bricks)
        brick->SetPosition(brick->GetPosition() + RandomJitter());
    for (Brick* brick : bricks) {
        brick->initial = brick->GetMatrix();
        brick->UpdateBounds();
    }
}

void QalEdit::SaveCurrentLevel()
{
    if (!m_pGame || !m_pGameListener)
        return;
    const String file = m_pGame->level.levelFile;
    m_pGame->levelSaved = false;
    m_pGameListener->SaveLevel(file);
    // The designer sees at once whether the level reached its file.
    if (m_pSaveStatus)
        m_pSaveStatus->text = m_pGame->levelSaved ? "Saved" : "Failed";
}

void QalEdit::EnterMode(int mode)
{
    m_iMode = mode;
    if (m_pGameListener)
        m_pGameListener->ResetGroupTransforms();
    if (mode == kAnimation && m_pAnimationView)
        m_pAnimationView->m_resetCamera = true;
}

void QalEdit::LeaveSubView()
{
    if (m_iMode == kAnimation && m_pGameListener)
        m_pGameListener->ResetBrickTransforms();
    if (m_iMode == kBrickTypes)
        m_bRebuildPalette = true;
    m_iMode = kBricks;
    PlaceCamera(m_CameraOrbit, m_fCameraDistance);
}

void QalEdit::PlaceCamera(const Matrix4& orbit, float distance)
{
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (!camera)
        return;
    ::Transform t;
    t.SetMatrix(orbit);
    t.SetPosition(kFieldCentre);
    t.TranslateZ(distance);
    camera->SetTransform(t.GetMatrix());
}

void QalEdit::ShowDropItems()
{
    if (!m_pDropItemList)
        return;
    if (m_State.m_dropItemsShown && !m_pDropItemList->IsVisible())
        m_pDropItemList->Show();
    else if (!m_State.m_dropItemsShown && m_pDropItemList->IsVisible())
        m_pDropItemList->Hide();
}

bool QalEdit::HasSelection() const
{
    return !m_State.SelectedBricks().empty();
}

// --- Input ---

unsigned char QalEdit::HandleInput(unsigned char mask, InputState& input)
{
    ActOnClicks();
    if (m_bRebuildPalette && m_iMode == kBricks) {
        BuildPalette();
        m_pMainPanel->Layout();
        m_bRebuildPalette = false;
    }

    unsigned char answer = 0;
    if (m_iMode == kTexts && m_pTextView)
        answer = m_pTextView->HandleInput(mask, input);
    else if (m_iMode == kAnimation && m_pAnimationView)
        answer = m_pAnimationView->HandleInput(mask, input);
    else if (m_iMode == kBrickTypes && m_pBrickView)
        answer = m_pBrickView->HandleInput(mask, input);
    if (m_iMode != kBricks) {
        if (answer != AnimationView::kLeave)
            return answer;
        LeaveSubView();
        // The sub-view had this frame's mouse and keys; its answer is no mask.
        return mask & ~(Get() & (Mouse | Keyboard));
    }

    const unsigned char kinds = mask & Get();
    // The keys and clicks let go in the frame the editor gets its input
    // back (the menu just closed) were the menu's: the Escape that closed
    // it would bring it straight back. The playing view does the same.
    const bool hasInput = (kinds & Mouse) && (kinds & Keyboard);
    const bool regained = hasInput && !m_bHadInput;
    m_bHadInput = hasInput;
    if (regained)
        return mask & ~(Get() & (Mouse | Keyboard));

    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if (hasInput) {
        HandleModeKeys(input);
        MoveCursorOrSelection(input);
        ChangeStep(input);
        if (HasSelection())
            HandleShortcuts(mask, input);
        HandleGroupKeys(mask, input);
        PlaceBrick(mask, input);
        UndoOrSelectAll(input);
        TurnKeys(input);
        UpdateCursorModel();
    }
    ShowDropItems();

    // The camera keys too need the keyboard: under the menu they are the
    // menu's.
    if (kinds & Keyboard)
        CameraKeys(input);

    if (kinds & Mouse) {
        if (Camera* camera = rnd::OGL::GetInstance().GetCamera())
            DragCamera(*camera, input);
        MovePointer(input);
    }
    return r;
}

void QalEdit::MovePointer(const InputState& input)
{
    if (!m_pDrawer || !m_Drawers.cursor)
        return;
    Sprite* pointer = m_Drawers.cursor(*m_pDrawer);
    if (!pointer)
        return;
    float size[2];
    GetScreenSize(size);
    float p[2];
    GuiToScreen(p, int(size[0] * input.mousePosition.x), int(size[1] - size[1] * input.mousePosition.y));
    pointer->SetPosition2D(p[0] + 16.0f, p[1] - 16.0f);
}

void QalEdit::HandleModeKeys(InputState& input)
{
    if (input.KeyReleased('Y'))
        EnterMode(kAnimation);
    else if (input.KeyReleased('B'))
        EnterMode(kBrickTypes);
    else if (input.KeyReleased('T'))
        EnterMode(kTexts);
    else if (input.KeyReleased(kVkEscape))
        Set(Active);
}

void QalEdit::MoveCursorOrSelection(InputState& input)
{
    const float s = m_State.m_step;
    const bool ctrl = input.IsKeyDown(kVkCtrl);
    struct Move {
        int key;
        bool onRelease;
        Vector3 step;
    };
    const Move kMoves[] = {{kVkUp, true, Vector3(0, 0, -s)},     {kVkDown, true, Vector3(0, 0, s)},
                           {kVkLeft, true, Vector3(-s, 0, 0)},   {kVkRight, true, Vector3(s, 0, 0)},
                           {kVkPageUp, false, Vector3(0, s, 0)}, {kVkPageDown, false, Vector3(0, -s, 0)}};
    for (const Move& move : kMoves) {
        if (!input.KeyPressedRepeat(move.key) && !(move.onRelease && input.KeyReleased(move.key)))
            continue;
        if (ctrl)
            Transform(move.step, Vector3(), false);
        else
            m_State.m_cursor += move.step;
    }
}

void QalEdit::ChangeStep(InputState& input)
{
    float& step = m_State.m_step;
    if (input.KeyReleased(kVkAdd))
        step = step == 0.5f ? 1.0f : step + 1.0f;
    if (input.KeyReleased(kVkSubtract)) {
        step -= 1.0f;
        if (step < 1.0f)
            step = 0.5f;
    }
}

void QalEdit::UndoOrSelectAll(InputState& input)
{
    if (!input.IsKeyDown(kVkCtrl))
        return;
    if (input.KeyReleased('Z'))
        m_State.Undo();
    else if (input.KeyReleased('A'))
        m_State.SelectAll();
}

void QalEdit::TurnKeys(InputState& input)
{
    const float fine = m_State.m_step * kFineTurn;
    if (input.KeyReleased('1'))
        Transform(Vector3(), Vector3(kKeyTurn, 0, 0), false);
    else if (input.KeyReleased('2'))
        Transform(Vector3(), Vector3(0, kKeyTurn, 0), false);
    else if (input.KeyReleased('3'))
        Transform(Vector3(), Vector3(0, 0, kKeyTurn), false);
    else if (input.KeyReleased('4'))
        Transform(Vector3(), Vector3(), true);
    else if (input.KeyReleased('5'))
        Transform(Vector3(), Vector3(fine, 0, 0), false);
    else if (input.KeyReleased('6'))
        Transform(Vector3(), Vector3(0, fine, 0), false);
    else if (input.KeyReleased('7'))
        Transform(Vector3(), Vector3(0, 0, fine), false);
}

void QalEdit::CameraKeys(InputState& input)
{
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (input.KeyReleased(kVkBackspace)) {
        ::Transform orbit;
        orbit.RotateX(input.mouseDelta.x);
        orbit.RotateY(input.mouseDelta.y);
        m_CameraOrbit = orbit.GetMatrix();
        m_fCameraDistance = kStartDistance;
        PlaceCamera(m_CameraOrbit, m_fCameraDistance);
    }
    if (!camera)
        return;
    if (input.KeyReleased('W'))
        camera->MoveLocalZ(-kCameraStep);
    if (input.KeyReleased('S'))
        camera->MoveLocalZ(kCameraStep);
    if (input.KeyReleased('A'))
        camera->MoveLocal(-kCameraStep);
    if (input.KeyReleased('D'))
        camera->MoveLocal(kCameraStep);
}

void QalEdit::HandleShortcuts(unsigned char, InputState& input)
{
    if (input.KeyReleased(kVkDelete))
        m_State.Execute(std::make_unique<DeleteCommand>(m_State.m_selection, &m_State));
    if (!input.IsKeyDown(kVkCtrl))
        return;
    if (input.KeyReleased('C')) {
        m_State.Execute(std::make_unique<CopyCommand>(m_State.m_selection, &m_State, m_State.m_currentGroup));
    } else if (input.KeyReleased('M')) {
        m_State.Execute(std::make_unique<MirrorCopyCommand>(m_State.m_selection, &m_State, false, false));
    } else if (input.KeyReleased('D')) {
        m_State.Execute(std::make_unique<MirrorCopyCommand>(m_State.m_selection, &m_State, false, true));
    } else if (input.KeyReleased('H')) {
        m_State.Execute(std::make_unique<MirrorCopyCommand>(m_State.m_selection, &m_State, true, false));
    } else if (input.mouseDelta.x != 0.0f || input.mouseDelta.y != 0.0f) {
        // The selection follows the cursor's travel from the anchor; a
        // frame that moves nothing leaves no undo step.
        const Vector3 travel = m_State.m_cursor - m_State.m_anchor;
        m_State.m_anchor = m_State.m_cursor;
        if (!IsZero(travel))
            Transform(travel, Vector3(), false);
    }
}

void QalEdit::HandleGroupKeys(unsigned char, InputState& input)
{
    const bool shift = input.IsKeyDown(kVkShift);
    if (!shift && !m_State.m_boxSelecting) {
        m_State.m_anchor = m_State.m_cursor;
    } else if (shift && !m_State.m_boxSelecting) {
        m_State.m_boxSelecting = true;
    } else if (!shift && m_State.m_boxSelecting) {
        m_State.SelectInBox(m_State.m_anchor, m_State.m_cursor);
        m_State.m_boxSelecting = false;
        m_State.m_anchor = m_State.m_cursor;
    }
    for (int n = 1; n <= kGroups; ++n)
        if (input.KeyReleased(kVkF1 + n - 1)) {
            SetCurrentGroup(n % kGroups);
            break;
        }
}

void QalEdit::PlaceBrick(unsigned char, InputState& input)
{
    if (input.KeyReleased(kVkSpace))
        m_State.PlaceBrick();
}

void QalEdit::UpdateCursorModel()
{
    if (!m_pCursorModel)
        return;
    Matrix4 placement = m_State.m_cursorTransform.GetMatrix();
    placement.m[12] = m_State.m_cursor.x;
    placement.m[13] = m_State.m_cursor.y;
    placement.m[14] = m_State.m_cursor.z;
    m_pCursorModel->SetMatrix(placement);
    m_pCursorModel->Update(0.0f);
}

// --- Game events ---

void QalEdit::InitLevel(String levelFile)
{
    Log::Printf("QalEdit::InitLevel : %s", levelFile.c_str());
    for (BrickVisual* visual : m_BrickVisuals)
        delete visual;
    m_BrickVisuals.clear();
    m_VisualOfId.assign(m_VisualOfId.size(), nullptr);
    // The handles and the history name bricks of the level that went.
    m_State.m_selection.clear();
    m_State.m_dropItemsShown = false;
    if (Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
        camera->SetFov(57.5f);
        camera->Apply();
    }
    if (m_pGame) {
        const int index = m_pGame->level.background;
        if (index >= 0 && std::size_t(index) < m_Theme.backgrounds.size()) {
            SceneNode* background = m_Theme.backgrounds[std::size_t(index)].GetInstance();
            background->SetPosition(Vector3(0.0f, 0.0f, -50.0f));
            background->Update(0.0f);
        }
        std::vector<Brick*> bricks(m_pGame->bricks.begin(), m_pGame->bricks.end());
        std::sort(bricks.begin(), bricks.end(), [](const Brick* a, const Brick* b) { return a->id < b->id; });
        for (const Brick* brick : bricks)
            AddBrick(brick->id, brick->typeId, brick->GetMatrix(), brick->dropItem, brick->group);
        // Opened on a group that holds none of its bricks, the level would
        // look empty.
        SetCurrentGroup(GroupToOpenOn());
    }
    if (m_pGameListener)
        m_pGameListener->ResetBrickTransforms();
    if (m_pTextView)
        m_pTextView->InitLevel(levelFile);
    if (m_pAnimationView)
        m_pAnimationView->InitLevel(levelFile);
    if (m_pBrickView)
        m_pBrickView->InitLevel(levelFile);
    StartLevelMusic();
    Log::Write("QalEdit::InitLevel : Done");
}

bool QalEdit::AddBrick(int brickId, int brickTypeId, Matrix4, String, int)
{
    // One visual per brick: a second AddBrick for the same id replaces it.
    RemoveBrick(brickId);
    if (!BrickVisual::Table::InRange(brickId))
        return true;
    auto* visual = new BrickVisual(brickId);
    m_BrickVisuals.push_back(visual);
    if (m_VisualOfId.size() <= std::size_t(brickId))
        m_VisualOfId.resize(std::size_t(BrickVisual::Table::kSize), nullptr);
    m_VisualOfId[std::size_t(brickId)] = visual;
    // An id that no type has (from a file) would add a theme entry that the
    // theme then saves; such bricks show the first type's look.
    const bool known = m_pGame && brickTypeId >= 0 && brickTypeId < m_pGame->description.GetBrickTypeCount();
    BrickTheme& look = m_Theme.GetBrickVisual(known ? brickTypeId : 0);
    for (ModelRef& model : look.visuals)
        visual->AddModel(model);
    return true;
}

int QalEdit::GroupToOpenOn() const
{
    const int current = m_State.m_currentGroup;
    int lowest = -1;
    for (const Brick* brick : m_pGame->bricks) {
        if (brick->group == current)
            return current;
        if (lowest < 0 || brick->group < lowest)
            lowest = brick->group;
    }
    return lowest < 0 ? current : lowest;
}

BrickVisual* QalEdit::FindVisual(int brickId) const
{
    if (brickId < 0 || std::size_t(brickId) >= m_VisualOfId.size())
        return nullptr;
    return m_VisualOfId[std::size_t(brickId)];
}

bool QalEdit::RemoveBrick(int brickId)
{
    // The Game tells of ids it no longer holds too: only a visual of the
    // editor's own list is deleted.
    BrickVisual* visual = FindVisual(brickId);
    if (!visual)
        return true;
    m_BrickVisuals.erase(std::find(m_BrickVisuals.begin(), m_BrickVisuals.end(), visual));
    m_VisualOfId[std::size_t(brickId)] = nullptr;
    delete visual;
    return true;
}

// --- Drawing ---

void QalEdit::QueueBackground(RenderList& list, const Vector3& at)
{
    if (!m_pGame)
        return;
    const int index = m_pGame->level.background;
    if (index < 0 || std::size_t(index) >= m_Theme.backgrounds.size())
        return;
    SceneNode* background = m_Theme.backgrounds[std::size_t(index)].GetInstance();
    background->SetPosition(at);
    background->Update(0.0f);
    list.AddPreRender(background);
}

void QalEdit::Draw(float dt, RenderList& list)
{
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_iMode == kTexts) {
        if (m_pTextView)
            m_pTextView->Draw(dt, list);
        return;
    }
    if (m_iMode == kAnimation) {
        DrawUnderAnimationView(dt, list);
        return;
    }
    if (m_iMode == kBrickTypes) {
        if (m_pBrickView)
            m_pBrickView->Draw(dt, list);
        return;
    }
    // Under the menu only the cleared screen shows.
    if (Get() != Active)
        DrawBrickEditor(dt, list);
}

void QalEdit::DrawUnderAnimationView(float dt, RenderList& list)
{
    QueueBackground(list, Vector3(39.0f, 37.5f, -1.0f));
    QueueBricks(dt, list, -1, kLightInAnimation);
    // The level first, then the view's tree and panel over it.
    if (HasWindow()) {
        list.Execute(dt);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (m_pAnimationView)
        m_pAnimationView->Draw(dt, list);
}

void QalEdit::DrawBrickEditor(float dt, RenderList& list)
{
    QueueBricks(dt, list, m_State.m_currentGroup, kLightInEditor);
    QueueSelectionMarks(dt, list);
    QueueBackground(list, Vector3(0.0f, 0.0f, -50.0f));
    if (m_pCursorModel)
        list.AddPreRender(m_pCursorModel.get());
    DrawGuides(list);
    // The scene goes first, so that its lines do not cover the panel; the
    // GUI is drawn when the list runs again. The frame's time is counted
    // then, once.
    if (HasWindow())
        list.Execute(0.0f);
    QueueGui(dt, list);
    StartLevelMusic();
}

void QalEdit::QueueSelectionMarks(float dt, RenderList& list)
{
    for (const Brick* brick : m_State.SelectedBricks())
        if (BrickVisual* visual = FindVisual(brick->id))
            visual->DrawCollision(dt, list);
}

void QalEdit::QueueGui(float dt, RenderList& list)
{
    if (!m_pDrawer)
        return;
    m_pDrawer->frameTime = dt;
    list.AddPreRender(m_pDrawer.get());
}

void QalEdit::QueueBricks(float dt, RenderList& list, int group, const ColorRGBA& lightColour)
{
    if (!m_pGame)
        return;
    for (const Brick* brick : m_pGame->bricks) {
        if (group >= 0 && brick->group != group)
            continue;
        BrickVisual* visual = FindVisual(brick->id);
        if (!visual)
            continue;
        if (brick->GetType()->isLight) {
            list.SetDebugPoints(true);
            list.AddDebugPointColored(Sphere(brick->GetPosition(), 0.5f), lightColour);
            list.SetDebugPoints(false);
        }
        visual->Update(dt, list);
    }
}

void QalEdit::DrawGuides(RenderList& list) const
{
    list.SetDebugLines(true);
    list.AddDebugLine(Ray(Vector3(-1.1f, 0.5f, 0.0f), Vector3(1.1f, 0.5f, 0.0f)));
    list.AddDebugLine(Ray(Vector3(0.0f, -0.6f, 0.0f), Vector3(0.0f, 1.6f, 0.0f)));
    const Vector3& a = m_State.m_anchor;
    const Vector3& c = m_State.m_cursor;
    if (a.x != c.x || a.y != c.y || a.z != c.z) {
        const float xs[2] = {a.x, c.x};
        const float ys[2] = {a.y, c.y};
        const float zs[2] = {a.z, c.z};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                list.AddDebugLine(Ray(Vector3(xs[0], ys[i], zs[j]), Vector3(xs[1], ys[i], zs[j])));
                list.AddDebugLine(Ray(Vector3(xs[i], ys[0], zs[j]), Vector3(xs[i], ys[1], zs[j])));
                list.AddDebugLine(Ray(Vector3(xs[i], ys[j], zs[0]), Vector3(xs[i], ys[j], zs[1])));
            }
    }
    const Vector3 centre = GridCentre();
    const float cx = centre.x;
    const float cy = centre.y;
    const float reach = kGridSpacing * float(kGridHalfLines);
    for (int i = -kGridHalfLines; i < kGridHalfLines; ++i) {
        const float k = kGridSpacing * float(i);
        list.AddDebugLine(Ray(Vector3(cx + k, cy - reach, 0.0f), Vector3(cx + k, cy + reach, 0.0f)));
        list.AddDebugLine(Ray(Vector3(cx - reach, cy + k, 0.0f), Vector3(cx + reach, cy + k, 0.0f)));
    }
    list.SetDebugLines(false);
}

void QalEdit::StartLevelMusic()
{
    if (!m_pGame)
        return;
    const int index = m_pGame->level.music;
    if (index != m_iMusicIndex) {
        m_iMusicIndex = index;
        m_Music.Close();
        if (index >= 0 && std::size_t(index) < m_Theme.music.size()) {
            const String& file = m_Theme.music[std::size_t(index)].file;
            if (!m_Music.Open(file, 1.0f))
                Log::Printf("QalGame::InitLevel : Could not load music '%s'", file.c_str());
        }
    }
    // The editor plays its music at full gain and never fades it.
    m_Music.Update(0.0f);
}
