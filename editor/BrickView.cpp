#include "editor/BrickView.h"

#include "core/Log.h"
#include "core/PathNames.h"
#include "editor/EffectListWidget.h"
#include "game/Game.h"
#include "gui/Button.h"
#include "gui/FileSelector.h"
#include "gui/HiFileSelector.h"
#include "gui/InputState.h"
#include "gui/ListWidget.h"
#include "gui/QalGuiDrawerBase.h"
#include "gui/Screen.h"
#include "gui/ScrollList.h"
#include "gui/Spinner.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/Toggle.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "render/RenderList.h"
#include "render/Sprite.h"
#include "scene/Hierarchy.h"
#include "scene/SceneNode.h"
#include "view/visuals/BallType.h"
#include "view/visuals/Theme.h"

const char* const BrickView::kLightFile = "data/gui/whitelight.hi";

namespace {

constexpr float kElevatorWidth = 25.0f;
constexpr float kElevatorButtons = 20.0f;
// Half the editor drawer's 32 x 32 pointer.
constexpr float kPointerHalf = 16.0f;

String TypeEntryName(int index)
{
    String name;
    name.Format("main.bricklist.%d", index);
    return name;
}

TextWidget* Label(int x, int y, const char* text)
{
    return new TextWidget("", x, y, 50, 15, text);
}

} // namespace

BrickView* BrickView::Create(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers)
{
    return new BrickView(listener, game, theme, std::move(drawers));
}

BrickView::BrickView(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers)
    : m_pListener(listener), m_pGame(game), m_pTheme(theme), m_Drawers(std::move(drawers)),
      m_pLight(LoadHierarchy(kLightFile))
{
}

BrickView::~BrickView()
{
    // The drawer goes before the window stack it draws.
    m_pDrawer.reset();
}

void BrickView::InitLevel(String)
{
    if (!m_pDrawer && m_Drawers.create)
        m_pDrawer.reset(m_Drawers.create(&m_windows));
    if (m_pDrawer)
        BuildGui();
}

BrickType* BrickView::SelectedType()
{
    if (!m_pGame || m_iSelectedType < 0 || m_iSelectedType >= m_pGame->description.GetBrickTypeCount())
        return nullptr;
    return &m_pGame->description.brickTypes[std::size_t(m_iSelectedType)];
}

Widget* BrickView::Add(Widget* widget, bool bound)
{
    widget->AddListener(this);
    m_pRoot->AddChild(widget);
    if (bound)
        m_boundWidgets.push_back(widget);
    return widget;
}

void BrickView::BuildGui()
{
    float typeScroll = 0.0f;
    float effectScroll = 0.0f;
    if (m_pRoot) {
        if (m_pBrickList)
            typeScroll = m_pBrickList->GetContent().scroll;
        if (m_pEffects)
            effectScroll = m_pEffects->GetContent().scroll;
        m_windows.Remove(m_pRoot);
        Widget::Delete(m_pRoot);
    }
    // Nothing may reach the widgets of the old tree any more.
    m_pRoot = nullptr;
    m_pBrickList = m_pEffects = nullptr;
    m_pHiFileList = nullptr;
    m_pBounceList = m_pDestroyList = m_pEntryList = nullptr;
    m_boundWidgets.clear();

    m_pRoot = new WidgetContainer("main", 5, 5, 800, 600);
    m_pRoot->Show();
    m_windows.Push(m_pRoot);

    m_pBrickList = new ScrollList("main.bricklist", 0, 0, 145, 300, kElevatorWidth, kElevatorButtons);
    m_pRoot->AddChild(m_pBrickList);
    if (m_pGame) {
        const std::vector<BrickType>& types = m_pGame->description.brickTypes;
        for (std::size_t i = 0; i < types.size(); ++i) {
            auto* entry = new TextWidget(TypeEntryName(int(i)), 0, 0, 130, 15, types[i].name);
            entry->AddListener(this);
            m_pBrickList->AddItem(entry);
            if (int(i) == m_iSelectedType)
                m_pBrickList->Select(entry);
        }
    }
    m_pBrickList->SetScroll(typeScroll);

    Add(new Button("main.addBrickType", 0, 303, 100, 15, "Add Type"));
    Add(new Button("main.save", 0, 336, 100, 15, "Save"));
    m_pRoot->AddChild(new TextWidget("main.saveStatus", 0, 354, 145, 15, m_saveStatus));

    if (SelectedType()) {
        BuildTypeEditor(m_iSelectedType);
        BuildBrickEffectsPanel();
    }
    BuildEffectsPanel(effectScroll);
}

void BrickView::BuildTypeEditor(int typeIndex)
{
    // The type as the collision model's owner reads it.
    BrickType& type = *m_pGame->description.GetBrickID(unsigned(typeIndex));

    m_pRoot->AddChild(Label(150, 0, "Name :"));
    auto* name = new TextInput("main.name", 200, 0, 100, 15, type.name);
    name->alignment = 18;
    name->SetActive(true);
    name->Show();
    Add(name, true);
    Add(new Button("main.apply", 300, 0, 50, 15, "Apply"));

    m_pRoot->AddChild(Label(150, 33, "HP :"));
    Add(new IntSpinner("main.hp", 200, 33, 30, 30, "+", "-", 0, 10, 1, &type.hp), true);
    m_pRoot->AddChild(Label(236, 33, "INDEST :"));
    Add(new Toggle("main.indest", 286, 33, 30, 30, "Yes", "No", &type.indestructible), true);
    m_pRoot->AddChild(Label(322, 33, "EXPLODE :"));
    Add(new Toggle("main.explode", 372, 33, 30, 30, "Yes", "No", &type.explosion), true);
    m_pRoot->AddChild(Label(400, 33, "Is Light :"));
    // The light flag's toggle has always shared the explosion toggle's name.
    Add(new Toggle("main.explode", 450, 33, 30, 30, "Yes", "No", &type.isLight), true);

    m_pRoot->AddChild(Label(150, 66, "SCORE :"));
    Add(new IntSpinner("main.score", 200, 66, 30, 30, "+", "-", 0, 10000, 100, &type.points), true);
    m_pRoot->AddChild(Label(150, 96, "SIZES :"));
    struct Size {
        const char* name;
        int x;
        float* value;
    };
    const Size sizes[] = {{"main.width", 200, &type.width}, {"main.height", 233, &type.height},
                          {"main.depth", 266, &type.depth}};
    for (const Size& size : sizes)
        Add(new FloatSpinner(size.name, size.x, 99, 30, 30, "+", "-", 0.0f, 30.0f, 0.5f, size.value), true);
    m_pRoot->AddChild(Label(150, 129, "RADIUS :"));
    Add(new FloatSpinner("main.radius", 200, 132, 30, 30, "+", "-", 0.0f, 30.0f, 0.5f, &type.radius), true);
    Add(new Toggle("main.round", 250, 132, 80, 30, "Is Round", "Is not round", &type.isRound), true);

    auto* collision = new TxtFileSelector("main.collisionModel", 200, 172, 400, 15, &type.collisionModel);
    collision->SetSpawner(m_pChooser);
    Add(collision, true);

    m_pHiFileList = new ListWidget("main.hiFileList", 200, 197, 400, 50);
    Add(m_pHiFileList);
    if (m_pTheme)
        for (ModelRef& model : m_pTheme->GetBrickVisual(typeIndex).visuals) {
            auto* selector = new HiFileSelector(model.GetFile(), 0, 0, 400, 15, &model);
            selector->SetSpawner(m_pChooser);
            m_pHiFileList->AddChild(selector);
        }
    Add(new Button("main.hiAdd", 603, 197, 50, 15, "Add"));
}

void BrickView::BuildBrickEffectsPanel()
{
    const BrickType* type = SelectedType();
    if (!type || !m_pTheme)
        return;
    // Theme entries keep their places when others are appended, so the
    // lists may keep pointing into this one.
    BrickTheme& element = m_pTheme->GetBrickVisual(m_iSelectedType);
    m_pBounceList = new EffectListWidget("On Ball bounce on Brick", 461, 220, &element.ballBounceEffects);
    // A brick of one hit point never survives a hit.
    if (type->hp <= 1)
        m_pBounceList->Hide();
    m_pRoot->AddChild(m_pBounceList);
    m_pDestroyList = new EffectListWidget("On Brick destruction", 461, 420, &element.destroyEffects);
    m_pRoot->AddChild(m_pDestroyList);
}

void BrickView::MakeEffectEntries()
{
    m_Entries.clear();
    if (m_pTheme) {
        Theme& theme = *m_pTheme;
        m_Entries = {{"Explosion", &theme.explosion},
                     {"Spawn Ball effects", &theme.gunSparcs},
                     {"Minigun Muzzle", &theme.minigunMuzzle},
                     {"Missile Muzzle", &theme.missileLaunch},
                     {"Flame Muzzle", &theme.flameThrowerMuzzle}};
    }
    for (int i = 0; i < BallType::kCount; ++i) {
        BallType* ball = BallType::Get(i);
        if (!ball)
            continue;
        const struct {
            const char* suffix;
            EffectTypeList* list;
        } lists[] = {{" (pad bounce)", &ball->padBounceEffects},
                     {" (wall bounce)", &ball->wallBounceEffects},
                     {" (brick bounce)", &ball->brickBounceEffects},
                     {" (ball lost)", &ball->ballLostEffects},
                     {" (brick destroy)", &ball->brickDestroyEffects}};
        for (const auto& list : lists)
            m_Entries.push_back({ball->state + list.suffix, list.list});
    }
}

void BrickView::BuildEffectsPanel(float scroll)
{
    // Wide enough for the longest entry, a ball state with " (brick destroy)".
    // It ends at the bottom of an 800 x 600 window.
    m_pEffects = new ScrollList("effects", 0, 354, 210, 241, kElevatorWidth, kElevatorButtons);
    Add(m_pEffects);
    MakeEffectEntries();
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        auto* entry = new TextWidget("", 0, 0, 210, 15, m_Entries[i].name);
        entry->tag = int(i);
        m_pEffects->AddItem(entry);
        if (int(i) == m_iSelectedEntry)
            m_pEffects->Select(entry);
    }
    m_pEffects->SetScroll(scroll);
    if (m_iSelectedEntry >= 0 && std::size_t(m_iSelectedEntry) < m_Entries.size()) {
        const EffectEntry& entry = m_Entries[std::size_t(m_iSelectedEntry)];
        m_pEntryList = new EffectListWidget(entry.name, 300, 300, entry.list);
        m_pRoot->AddChild(m_pEntryList);
    }
}

void BrickView::DropBoundWidgets()
{
    for (Widget* widget : m_boundWidgets)
        Widget::Delete(widget);
    m_boundWidgets.clear();
    if (m_pHiFileList)
        m_pHiFileList->ClearChildren();
}

void BrickView::Select(int typeIndex)
{
    m_iSelectedType = typeIndex;
    m_iSelectedEntry = -1;
    m_bRebuild = true;
    m_pPreview.reset();
    if (!m_pTheme)
        return;
    std::vector<ModelRef>& visuals = m_pTheme->GetBrickVisual(typeIndex).visuals;
    if (!visuals.empty())
        m_pPreview = visuals.back().GetInstanceCopy();
}

void BrickView::Save()
{
    if (!m_pGame)
        return;
    GameDescription& description = m_pGame->description;
    bool saved = description.SaveToOwnFile();
    if (!saved)
        Log::Printf("BrickView::Save : Could not save the game description '%s'", description.fileName.c_str());
    if (m_pTheme) {
        if (description.theme.empty()) {
            Log::Write("BrickView::Save : The game description names no theme file");
            saved = false;
        } else if (!CheckDataPath(description.theme, "BrickView::Save")) {
            saved = false;
        } else if (!m_pTheme->SaveToFile(description.theme)) {
            Log::Printf("BrickView::Save : Could not save the theme '%s'", description.theme.c_str());
            saved = false;
        }
    }
    // Shown under "Save" from the next build of the panel on.
    m_saveStatus = saved ? "Saved" : "Save failed";
    m_bRebuild = true;
}

void BrickView::OnEvent(const GuiEvent& event)
{
    if (event.code != GuiEvent::Click || !event.target || !m_pGame)
        return;
    const String name = event.target->GetName();
    GameDescription& description = m_pGame->description;

    for (int i = 0; i < description.GetBrickTypeCount(); ++i)
        if (name == TypeEntryName(i))
            Select(i);
    if (name == "main.apply") {
        BrickType* type = SelectedType();
        auto* input = m_pRoot ? dynamic_cast<TextInput*>(m_pRoot->FindByName("main.name")) : nullptr;
        if (type && input) {
            type->name = input->text;
            ++m_typesRevision;
            m_bRebuild = true;
        }
    }
    if (name == "main.addBrickType") {
        BrickType added;
        added.name = "no_name";
        // The types may move in memory: nothing stays bound to where they were.
        DropBoundWidgets();
        description.brickTypes.push_back(added);
        ++m_typesRevision;
        m_bRebuild = true;
    }
    if (name == "main.save")
        Save();
    if (name == "main.hiAdd" && SelectedType() && m_pTheme) {
        // The model list may move in memory, so its selectors go first.
        if (m_pHiFileList)
            m_pHiFileList->ClearChildren();
        m_pTheme->GetBrickVisual(m_iSelectedType).visuals.emplace_back();
        m_bRebuild = true;
    }
    if (name == "effects" && m_pEffects) {
        Widget* chosen = m_pEffects->GetSelected();
        if (chosen && chosen->tag != m_iSelectedEntry) {
            m_iSelectedEntry = chosen->tag;
            m_iSelectedType = -1;
            m_bRebuild = true;
        }
    }
    if (name == "main.hp")
        m_bRebuild = true;
}

unsigned char BrickView::HandleInput(unsigned char mask, InputState& input)
{
    const unsigned char kinds = mask & Get();
    if (m_pDrawer && (kinds & Mouse) && m_Drawers.cursor) {
        if (Sprite* cursor = m_Drawers.cursor(*m_pDrawer)) {
            // The pointer follows the mouse over the whole viewport, whatever
            // its size, and hangs from the mouse point by its top-left corner,
            // where the arrow's tip is, so that it points where clicks land.
            float size[2];
            GetScreenSize(size);
            cursor->SetPosition2D(input.mousePosition.x * size[0] + kPointerHalf,
                                  input.mousePosition.y * size[1] - kPointerHalf);
        }
    }
    const unsigned char r = GuiInputDispatcher::HandleInput(mask, input);
    if ((kinds & Mouse) && (kinds & Keyboard)) {
        if (input.KeyReleased(27) || input.KeyReleased(116))
            return kLeave;
        if (input.KeyReleased(13) && m_pTheme && m_pGame)
            m_pTheme->DumpEffects(*m_pGame);
    }
    return r;
}

void BrickView::Draw(float dt, RenderList& list)
{
    if (m_bRebuild) {
        if (m_pDrawer)
            BuildGui();
        m_bRebuild = false;
    }
    if (Camera* camera = rnd::OGL::GetInstance().GetCamera())
        camera->SetPosition(Vector3(0.0f, 0.0f, 50.0f));
    if (Get() == Active)
        return;
    if (m_pBounceList)
        m_pBounceList->Fill();
    if (m_pDestroyList)
        m_pDestroyList->Fill();
    if (m_pEntryList)
        m_pEntryList->Fill();
    if (m_pPreview) {
        m_pPreview->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
        m_pPreview->RotateX(dt);
        m_pPreview->RotateY(dt);
        m_pPreview->RotateZ(dt);
        m_pPreview->Update(dt);
        list.AddPreRender(m_pPreview.get());
    }
    if (m_pLight) {
        m_pLight->SetPosition(Vector3(20.0f, 20.0f, -5.0f));
        m_pLight->Update(dt);
        list.AddPreRender(m_pLight.get());
    }
    if (m_pDrawer) {
        // The drawer's clocks read the frame time the owner wrote.
        m_pDrawer->frameTime = dt;
        list.AddPreRender(m_pDrawer.get());
    }
}
