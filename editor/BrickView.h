#pragma once
#include "core/String.h"
#include "editor/GuiDrawerMaker.h"
#include "gui/GuiEvent.h"
#include "gui/GuiInputDispatcher.h"
#include "view/ModelViewBase.h"

#include <memory>
#include <vector>

class BrickType;
class EffectListWidget;
class EffectTypeList;
class Game;
class InputState;
class ListWidget;
class QalGuiDrawerBase;
class RenderList;
class SceneNode;
class ScrollList;
class Theme;
class Widget;
class WidgetContainer;

namespace platform {
class ProcessSpawner;
}

// The level editor's brick-type view: the list of the game description's
// brick types and an editor for the chosen one (name, values, flags, files,
// effects), saving the description and the editor's theme, with a spinning
// preview of the type's model; titled, with a Back button that leaves it as
// Escape does.
class BrickView : public ModelViewBase, public GuiInputDispatcher, public WidgetListener {
public:
    // HandleInput's answer that asks the editor to leave the view.
    static constexpr unsigned char kLeave = 'k';
    // The light the preview is shown under.
    static const char* const kLightFile;
    // The theme's and the ball types' effect lists offered on the left.
    static constexpr int kEffectEntries = 40;

    // Listener and game are the same Game; the theme is the editor's. None
    // is owned. Null on failure.
    static std::unique_ptr<BrickView> Create(GameListener* listener, Game* game, Theme* theme,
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

    // Counts every change to the names or the number of brick types; the
    // editor rebuilds its palette when it differs from the count it last
    // built from.
    unsigned TypesRevision() const { return m_typesRevision; }
    // Where the file selectors start the file chooser (the system's by
    // default); not owned.
    void SetFileChooser(platform::ProcessSpawner* spawner) { m_chooser = spawner; }

    int GetSelectedType() const { return m_selectedType; }
    int GetSelectedEntry() const { return m_selectedEntry; }
    WidgetContainer* GetRoot() const { return m_root; }
    QalGuiDrawerBase* GetDrawer() const { return m_drawer.get(); }
    const SceneNode* GetPreview() const { return m_preview.get(); }
    const SceneNode* GetLight() const { return m_light.get(); }

private:
    BrickView(GameListener* listener, Game* game, Theme* theme, GuiDrawerMaker drawers);

    // One effect list of the theme or of a ball type, offered by name.
    struct EffectEntry {
        String name;
        EffectTypeList* list;
    };

    void BuildGui();
    // The collision and model file selectors are that wide.
    void BuildTypeEditor(int typeIndex, int fileWidth);
    void BuildBrickEffectsPanel();
    void BuildEffectsPanel(float scroll);
    void MakeEffectEntries();
    // Widgets bound into the selected type or its theme entry go at once
    // when that storage may move, so that none writes where it was.
    void DropBoundWidgets();
    void Select(int typeIndex);
    void Save();
    BrickType* SelectedType();
    // Adds a widget to the root with this view as listener.
    Widget* Add(Widget* widget, bool bound = false);

    // The game as listener, given to every sub-view alike. This view sends
    // the game no command: it changes the types in the game's description
    // in place, so it only holds the pointer.
    [[maybe_unused]] GameListener* m_listener;
    Game* m_game;
    Theme* m_theme;
    GuiDrawerMaker m_drawers;
    std::unique_ptr<QalGuiDrawerBase> m_drawer;
    platform::ProcessSpawner* m_chooser = nullptr;

    WidgetContainer* m_root = nullptr;
    ScrollList* m_brickList = nullptr;
    ListWidget* m_hiFileList = nullptr;
    EffectListWidget* m_bounceList = nullptr;
    EffectListWidget* m_destroyList = nullptr;
    EffectListWidget* m_entryList = nullptr;
    ScrollList* m_effects = nullptr;
    std::vector<Widget*> m_boundWidgets;

    int m_selectedEntry = -1;
    int m_selectedType = -1;
    bool m_rebuild = false;
    // Back was clicked: the next HandleInput leaves.
    bool m_leave = false;
    // Under "Save": how the last save went, empty before the first.
    String m_saveStatus;
    unsigned m_typesRevision = 0;
    std::vector<EffectEntry> m_entries;
    std::unique_ptr<SceneNode> m_preview;
    std::unique_ptr<SceneNode> m_light;
};
