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
#include "editor/EditorDrawing.h"
#include "editor/EditorGuiDrawer.h"
#include "editor/EditorKeys.h"
#include "editor/MirrorCopyCommand.h"
#include "editor/TextView.h"
#include "editor/TransformCommand.h"
#include "game/Brick.h"
#include "game/BrickType.h"
#include "game/Game.h"
#include "game/PlayPlane.h"
#include "game/PowerUpFactory.h"
#include "gui/GridWidget.h"
#include "gui/InputState.h"
#include "gui/Screen.h"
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
#include <memory>

namespace {

const char* const kCursorFile = "data/gui/brickcursor/cursor.hi";
// The buttons turn by a little less than the keys.
constexpr float kButtonTurn = 1.57079f;
constexpr float kExplosionRadius = 8.0f;
constexpr float kCameraStep = 5.0f;
// The camera looks at the field from where the player sees it, so a level
// shows where the game plays it; the grid lies round the same point.
constexpr Vector3 kFieldCentre(PROJECTION_EYE.x, PROJECTION_EYE.y, 0.0f);

// The grid's middle: its crossing nearest the field's centre, so that its
// lines run through whole coordinates.
Vector3 GridCentre()
{
    return Vector3(std::round(kFieldCentre.x / EditorDrawing::kGridSpacing) * EditorDrawing::kGridSpacing,
                   std::round(kFieldCentre.y / EditorDrawing::kGridSpacing) * EditorDrawing::kGridSpacing, 0.0f);
}

using namespace platform;

const ColorRGBA kLightInEditor{200, 200, 200, 255};
const ColorRGBA kLightInAnimation{255, 255, 0, 255};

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
    editor->m_textView = TextView::Create(gameListener, game, drawers);
    if (!editor->m_textView) {
        Log::Write("QalEdit::Create : Unable to create text view");
        return nullptr;
    }
    editor->m_textView->Set(StateFlags::All);
    editor->m_animationView = AnimationView::Create(gameListener, game, drawers);
    if (!editor->m_animationView) {
        Log::Write("QalEdit::Create : Unable to create animation view");
        return nullptr;
    }
    editor->m_animationView->Set(StateFlags::All);
    editor->m_brickView = BrickView::Create(gameListener, game, &editor->m_theme, drawers);
    if (!editor->m_brickView) {
        Log::Write("QalEdit::Create : Unable to create m_brickView view");
        return nullptr;
    }
    editor->m_brickView->Set(StateFlags::All);
    return editor;
}

QalEdit::QalEdit(GameListener* gameListener, Game* game, GuiDrawerMaker drawers)
    : m_gameListener(gameListener), m_game(game), m_drawers(std::move(drawers)), m_state(gameListener, game),
      m_keys(m_state), m_drawing(game, m_theme, m_state, m_visualOfId), m_panel(*this, game, m_theme)
{
    m_cursorModel = LoadHierarchy(kCursorFile);
    if (m_game) {
        // A level that was played has lost bricks or moved them; the editor
        // edits the level as its file holds it, so saving keeps every brick.
        if (WasPlayed(*m_game) && !m_game->level.levelFile.empty())
            m_game->LoadLevel(m_game->level.levelFile);
        // Paused outright: a pause toggle waiting in the game would unpause
        // it when the application had paused it meanwhile.
        m_game->paused = true;
        m_game->inputFlags &= uint8_t(~GAME_INPUT_PAUSE);
        // A description without a theme leaves the theme empty; the name
        // comes from the data, so it is checked as the playing view checks it.
        const String& theme = m_game->description.theme;
        if (!theme.empty() && CheckDataPath(theme, "QalEdit::QalEdit") && !m_theme.LoadFromFile(theme))
            Log::Printf("QalEdit::QalEdit : Could not load theme '%s'", theme.c_str());
    }
    if (Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
        camera->SetPosition(kFieldCentre + Vector3(0.0f, 0.0f, kStartDistance));
        camera->LookAt(kFieldCentre, Vector3(0.0f, 1.0f, 0.0f));
    }
    // The brick cursor starts where the camera looks, on the grid, with no
    // box spanned.
    m_state.m_cursor = m_state.m_anchor = GridCentre();
    UpdateCursorModel();
}

QalEdit::~QalEdit()
{
    m_brickVisuals.clear();
    m_visualOfId.clear();
    // The drawer goes before the window stack it draws, the sub-views
    // before the theme the brick-type view edits.
    m_drawer.reset();
    m_textView.reset();
    m_animationView.reset();
    m_brickView.reset();
    m_cursorModel.reset();
    m_music.Close();
    m_state.m_selection.clear();
}

// --- The panel ---

bool QalEdit::BuildGui()
{
    if (!m_drawer) {
        if (m_drawers.create)
            m_drawer = m_drawers.create(&m_windows);
        if (!m_drawer)
            return false;
    }
    std::unique_ptr<GridWidget> window = m_panel.Build(*m_drawer, m_state.m_paletteType, m_state.m_currentGroup);
    if (!m_windows.Push(window.get()))
        return false;
    // The window stack owns the window from here on.
    window.release();
    return true;
}

void QalEdit::SetCurrentGroup(int group)
{
    m_state.SetCurrentGroup(group);
    m_panel.ShowCurrentGroup(group);
}

// --- Clicks ---

void QalEdit::OnEvent(const GuiEvent& event)
{
    // The sub-views hear their own widgets; the editor's are not shown
    // while one of them is active.
    if (m_mode != kBricks || event.code != GuiEvent::Click || !event.target)
        return;
    m_clicks.push_back(
        Click{event.target->GetName(), m_panel.PaletteTypeOf(*event.target), m_panel.IsDropItem(*event.target)});
}

void QalEdit::ActOnClicks()
{
    std::vector<Click> clicks;
    clicks.swap(m_clicks);
    for (const Click& click : clicks)
        ActOnClick(click);
}

void QalEdit::ActOnHeardClicks()
{
    // The sub-view in front hears its own widgets; the bar's clicks are
    // queued here once delivered.
    if (m_mode == kTexts && m_textView)
        m_textView->GetWindows().DeliverQueuedEvents();
    else if (m_mode == kAnimation && m_animationView)
        m_animationView->GetWindows().DeliverQueuedEvents();
    else if (m_mode == kBrickTypes && m_brickView)
        m_brickView->GetWindows().DeliverQueuedEvents();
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
    for (int id = 0; id < POWER_NAME_COUNT; ++id)
        if (click.name == PowerUpFactory::GetPowerName(id))
            SetDropItems(click.name);
}

void QalEdit::ChoosePaletteType(int type)
{
    if (!m_game || type < 0 || type >= m_game->description.GetBrickTypeCount())
        return;
    m_state.m_paletteType = type;
    m_cursorModel.reset();
    BrickTheme& look = m_theme.GetBrickVisual(type);
    if (!look.visuals.empty())
        m_cursorModel = look.visuals.back().GetInstanceCopy();
    m_state.Select(BrickList());
}

void QalEdit::SetDropItems(const String& item)
{
    for (Brick* brick : m_state.SelectedBricks())
        brick->dropItem = item;
}

bool QalEdit::OnButton(const String& name)
{
    if (name == "editor.buttons.Save") {
        SaveCurrentLevel();
    } else if (name == "editor.buttons.Copy") {
        m_state.Execute(std::make_unique<CopyCommand>(m_state.m_selection, &m_state, m_state.m_currentGroup));
    } else if (name == "editor.buttons.RotX") {
        m_keys.Transform(Vector3(), Vector3(kButtonTurn, 0.0f, 0.0f), false);
    } else if (name == "editor.buttons.RotY") {
        m_keys.Transform(Vector3(), Vector3(0.0f, kButtonTurn, 0.0f), false);
    } else if (name == "editor.buttons.RotZ") {
        m_keys.Transform(Vector3(), Vector3(0.0f, 0.0f, kButtonTurn), false);
    } else if (name == "editor.buttons.RotId") {
        m_keys.Transform(Vector3(), Vector3(), true);
    } else if (name == "editor.buttons.SetExplosion" || name == "editor.buttons.RemoveExplosion") {
        const float radius = name == "editor.buttons.SetExplosion" ? kExplosionRadius : 0.0f;
        for (Brick* brick : m_state.SelectedBricks())
            brick->explosionRadius = radius;
    } else if (name == "editor.buttons.Undo") {
        m_state.Undo();
    } else if (name == "editor.buttons.Animation") {
        EnterMode(kAnimation);
    } else if (name == "editor.buttons.Bricks") {
        m_mode = kBrickTypes;
    } else if (name == "editor.buttons.Scramble") {
        Scramble();
    } else {
        const int group = EditorPanel::GroupOfButton(name);
        if (group >= 0)
            SetCurrentGroup(group);
        return false;
    }
    return true;
}

void QalEdit::Scramble()
{
    const std::vector<Brick*> bricks = m_state.SelectedBricks();
    for (Brick* brick : bricks)
        brick->SetPosition(brick->GetPosition() + RandomJitter());
    for (Brick* brick : bricks) {
        brick->initial = brick->GetMatrix();
        brick->UpdateBounds();
    }
}

void QalEdit::SaveCurrentLevel()
{
    if (!m_game || !m_gameListener)
        return;
    const String file = m_game->level.levelFile;
    m_game->levelSaved = false;
    m_gameListener->SaveLevel(file);
    // The designer sees at once whether the level reached its file.
    m_panel.ShowSaveResult(m_game->levelSaved);
}

void QalEdit::EnterMode(int mode)
{
    m_mode = mode;
    if (m_gameListener)
        m_gameListener->ResetGroupTransforms();
    if (mode == kAnimation && m_animationView)
        m_animationView->m_resetCamera = true;
}

void QalEdit::LeaveSubView()
{
    if (m_mode == kAnimation && m_gameListener)
        m_gameListener->ResetBrickTransforms();
    if (m_mode == kBrickTypes)
        m_rebuildPalette = true;
    m_mode = kBricks;
    PlaceCamera(m_cameraOrbit, m_cameraDistance);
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

bool QalEdit::HasSelection() const
{
    return !m_state.SelectedBricks().empty();
}

// --- Input ---

unsigned char QalEdit::HandleInput(unsigned char mask, InputState& input)
{
    m_plainKeys.Update(input);
    ActOnClicks();
    if (m_rebuildPalette && m_mode == kBricks) {
        m_panel.RebuildPalette(m_state.m_paletteType);
        m_rebuildPalette = false;
    }

    unsigned char answer = 0;
    if (m_mode == kTexts && m_textView)
        answer = m_textView->HandleInput(mask, input);
    else if (m_mode == kAnimation && m_animationView)
        answer = m_animationView->HandleInput(mask, input);
    else if (m_mode == kBrickTypes && m_brickView)
        answer = m_brickView->HandleInput(mask, input);
    if (m_mode != kBricks) {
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
    const bool regained = hasInput && !m_hadInput;
    m_hadInput = hasInput;
    if (regained)
        return mask & ~(Get() & (Mouse | Keyboard));

    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if (hasInput) {
        HandleModeKeys(input);
        m_keys.MoveCursorOrSelection(input);
        m_keys.ChangeStep(input);
        if (HasSelection())
            m_keys.HandleShortcuts(input);
        const int group = m_keys.HandleGroupKeys(input);
        if (group >= 0)
            SetCurrentGroup(group);
        m_keys.PlaceBrick(input);
        m_keys.UndoOrSelectAll(input);
        m_keys.TurnKeys(input);
        UpdateCursorModel();
    }
    m_panel.ShowDropItems(m_state.m_dropItemsShown);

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
    if (!m_drawer || !m_drawers.cursor)
        return;
    Sprite* pointer = m_drawers.cursor(*m_drawer);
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
    // With Ctrl they are shortcuts only, as everywhere in the editor.
    if (m_plainKeys.Released(input.KeyLabelled('Y')))
        EnterMode(kAnimation);
    else if (m_plainKeys.Released(input.KeyLabelled('B')))
        EnterMode(kBrickTypes);
    else if (m_plainKeys.Released(input.KeyLabelled('T')))
        EnterMode(kTexts);
    else if (input.KeyReleased(kVkEscape))
        Set(Active);
}

void QalEdit::CameraKeys(InputState& input)
{
    Camera* camera = rnd::OGL::GetInstance().GetCamera();
    if (input.KeyReleased(kVkBackspace)) {
        ::Transform orbit;
        orbit.RotateX(input.mouseDelta.x);
        orbit.RotateY(input.mouseDelta.y);
        m_cameraOrbit = orbit.GetMatrix();
        m_cameraDistance = kStartDistance;
        PlaceCamera(m_cameraOrbit, m_cameraDistance);
    }
    if (!camera)
        return;
    // A key let go of a Ctrl shortcut is the shortcut's alone.
    if (m_plainKeys.Released('W'))
        camera->MoveLocalZ(-kCameraStep);
    if (m_plainKeys.Released('S'))
        camera->MoveLocalZ(kCameraStep);
    if (m_plainKeys.Released('A'))
        camera->MoveLocal(-kCameraStep);
    if (m_plainKeys.Released('D'))
        camera->MoveLocal(kCameraStep);
}

void QalEdit::UpdateCursorModel()
{
    if (!m_cursorModel)
        return;
    Matrix4 placement = m_state.m_cursorTransform.GetMatrix();
    placement.m[12] = m_state.m_cursor.x;
    placement.m[13] = m_state.m_cursor.y;
    placement.m[14] = m_state.m_cursor.z;
    m_cursorModel->SetMatrix(placement);
    m_cursorModel->Update(0.0f);
}

// --- Game events ---

void QalEdit::InitLevel(String levelFile)
{
    Log::Printf("QalEdit::InitLevel : %s", levelFile.c_str());
    m_brickVisuals.clear();
    m_visualOfId.assign(m_visualOfId.size(), nullptr);
    // The handles and the history name bricks of the level that went.
    m_state.m_selection.clear();
    m_state.m_dropItemsShown = false;
    if (Camera* camera = rnd::OGL::GetInstance().GetCamera()) {
        camera->SetFov(57.5f);
        camera->Apply();
    }
    if (m_game) {
        const int index = m_game->level.background;
        if (index >= 0 && std::size_t(index) < m_theme.backgrounds.size()) {
            SceneNode* background = m_theme.backgrounds[std::size_t(index)].GetInstance();
            background->SetPosition(Theme::kBackgroundPlace);
            background->Update(0.0f);
        }
        std::vector<Brick*> bricks(m_game->bricks.begin(), m_game->bricks.end());
        std::sort(bricks.begin(), bricks.end(), [](const Brick* a, const Brick* b) { return a->id < b->id; });
        for (const Brick* brick : bricks)
            AddBrick(brick->id, brick->typeId, brick->GetMatrix(), brick->dropItem, brick->group);
        // Opened on a group that holds none of its bricks, the level would
        // look empty.
        SetCurrentGroup(GroupToOpenOn());
    }
    if (m_gameListener)
        m_gameListener->ResetBrickTransforms();
    if (m_textView)
        m_textView->InitLevel(levelFile);
    if (m_animationView)
        m_animationView->InitLevel(levelFile);
    if (m_brickView)
        m_brickView->InitLevel(levelFile);
    StartLevelMusic();
    Log::Write("QalEdit::InitLevel : Done");
}

bool QalEdit::AddBrick(int brickId, int brickTypeId, Matrix4, String, int)
{
    // One visual per brick: a second AddBrick for the same id replaces it.
    RemoveBrick(brickId);
    if (!BrickVisual::Table::InRange(brickId))
        return true;
    m_brickVisuals.push_back(std::make_unique<BrickVisual>(brickId));
    BrickVisual* visual = m_brickVisuals.back().get();
    if (m_visualOfId.size() <= std::size_t(brickId))
        m_visualOfId.resize(std::size_t(BrickVisual::Table::kSize), nullptr);
    m_visualOfId[std::size_t(brickId)] = visual;
    // An id that no type has (from a file) would add a theme entry that the
    // theme then saves; such bricks show the first type's look.
    const bool known = m_game && brickTypeId >= 0 && brickTypeId < m_game->description.GetBrickTypeCount();
    BrickTheme& look = m_theme.GetBrickVisual(known ? brickTypeId : 0);
    for (ModelRef& model : look.visuals)
        visual->AddModel(model);
    return true;
}

int QalEdit::GroupToOpenOn() const
{
    const int current = m_state.m_currentGroup;
    int lowest = -1;
    for (const Brick* brick : m_game->bricks) {
        if (brick->group == current)
            return current;
        if (lowest < 0 || brick->group < lowest)
            lowest = brick->group;
    }
    return lowest < 0 ? current : lowest;
}

BrickVisual* QalEdit::FindVisual(int brickId) const
{
    if (brickId < 0 || std::size_t(brickId) >= m_visualOfId.size())
        return nullptr;
    return m_visualOfId[std::size_t(brickId)];
}

bool QalEdit::RemoveBrick(int brickId)
{
    // The Game tells of ids it no longer holds too: only a visual of the
    // editor's own list is deleted.
    BrickVisual* visual = FindVisual(brickId);
    if (!visual)
        return true;
    m_visualOfId[std::size_t(brickId)] = nullptr;
    m_brickVisuals.erase(std::find_if(m_brickVisuals.begin(), m_brickVisuals.end(),
                                      [visual](const auto& held) { return held.get() == visual; }));
    return true;
}

// --- Drawing ---

void QalEdit::Draw(float dt, RenderList& list)
{
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_mode == kTexts) {
        if (m_textView)
            m_textView->Draw(dt, list);
        return;
    }
    if (m_mode == kAnimation) {
        DrawUnderAnimationView(dt, list);
        return;
    }
    if (m_mode == kBrickTypes) {
        if (m_brickView)
            m_brickView->Draw(dt, list);
        return;
    }
    // Under the menu only the cleared screen shows.
    if (Get() != Active)
        DrawBrickEditor(dt, list);
}

int QalEdit::FieldWidth() const
{
    float size[2];
    GetScreenSize(size);
    return int(size[0]) - EditorGuiDrawer::PanelWidth(size[0]);
}

void QalEdit::DrawUnderAnimationView(float dt, RenderList& list)
{
    m_drawing.QueueBackground(list);
    m_drawing.QueueBricks(dt, list, -1, kLightInAnimation);
    // The level first, then the view's tree and panel over it.
    if (HasWindow()) {
        list.Execute(dt);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (m_animationView)
        m_animationView->Draw(dt, list);
}

void QalEdit::DrawBrickEditor(float dt, RenderList& list)
{
    m_drawing.QueueBricks(dt, list, m_state.m_currentGroup, kLightInEditor);
    m_drawing.QueueSelectionMarks(dt, list);
    m_drawing.QueueBackground(list);
    if (m_cursorModel)
        list.AddPreRender(m_cursorModel.get());
    m_drawing.DrawGuides(list, GridCentre());
    // The scene goes first, so that its lines do not cover the panel; the
    // GUI is drawn when the list runs again. The frame's time is counted
    // then, once.
    if (HasWindow())
        list.Execute(0.0f);
    QueueGui(dt, list);
    StartLevelMusic();
}

void QalEdit::QueueGui(float dt, RenderList& list)
{
    if (!m_drawer)
        return;
    m_drawer->frameTime = dt;
    list.AddPreRender(m_drawer.get());
}

void QalEdit::StartLevelMusic()
{
    if (!m_game)
        return;
    const int index = m_game->level.music;
    if (index != m_musicIndex) {
        m_musicIndex = index;
        m_music.Close();
        if (index >= 0 && std::size_t(index) < m_theme.music.size()) {
            const String& file = m_theme.music[std::size_t(index)].file;
            if (!CheckDataPath(file, "QalEdit::StartLevelMusic") || !m_music.Open(file, 1.0f))
                Log::Printf("QalGame::InitLevel : Could not load music '%s'", file.c_str());
        }
    }
    // The editor plays its music at full gain and never fades it.
    m_music.Update(0.0f);
}
