#pragma once
#include "gui/Button.h"
#include "view/menu/MemberCallback.h"
#include "view/menu/BonusHelpEntry.h"

class GuiFrame;
class SceneNode;

// One tile of the bonus help: a small 3D view of the bonus's model, which
// rocks back and forth while the tile is selected, and the highlight when
// selected or under the pointer. A click calls the select callback.
class BonusHelpWidget : public Button {
public:
    static const char* const kName;

    // The model is loaded here, when the screen is built, and never while
    // a frame is being drawn. A model file the data does not hold leaves
    // the preview empty, quietly.
    BonusHelpWidget(const BonusHelpEntry& entry, GuiFrame* highlight);
    ~BonusHelpWidget() override;

    void OnEvent(const GuiEvent& event) override;
    void Draw(GuiDrawer& drawer) override;

    // The 3D view's viewport for the tile: the tile less 2 pixels a side.
    void PreviewViewport(int out[4]) const;
    void SetSelectCallback(const BasicMemberCallback<BonusHelpWidget*>& callback) { m_select = callback; }
    const BonusHelpEntry& GetEntry() const { return m_entry; }
    bool HasPreview() const { return m_tree != nullptr; }

    bool selected = false;

private:
    BonusHelpEntry m_entry;
    SceneNode* m_tree = nullptr;
    GuiFrame* m_highlight;
    BasicMemberCallback<BonusHelpWidget*> m_select;
};
