// The effect list widget on the process's effect-type table, clicked through
// the widget's own event path (posted events, then their delivery).
#include "core/XMLNode.h"
#include "editor/EffectListWidget.h"
#include "gui/Button.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "view/visuals/EffectType.h"
#include "view/visuals/EffectTypeList.h"
#include "view/visuals/Theme.h"
#include "view/visuals/VisualsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EffectListWidgetTest : public ::testing::Test {
protected:
    // Types 0, 5 and 64 have names; type 2 is there without one.
    void SetUp() override
    {
        visuals_test::ClearGlobalDefinitions();
        Name(0, "sparks");
        Name(5, "smoke");
        Name(64, "flash");
    }
    void TearDown() override { visuals_test::ClearGlobalDefinitions(); }

    static void Name(unsigned slot, const char* name)
    {
        EffectType* type = EffectType::At(slot);
        ASSERT_NE(type, nullptr) << slot;
        type->SetName(name);
    }

    static std::vector<std::string> Captions(ScrollList* list)
    {
        std::vector<std::string> captions;
        for (Widget* entry : list->GetContent().GetChildren())
            captions.push_back(static_cast<TextWidget*>(entry)->text.Std());
        return captions;
    }
    static std::vector<int> Tags(ScrollList* list)
    {
        std::vector<int> tags;
        for (Widget* entry : list->GetContent().GetChildren())
            tags.push_back(entry->tag);
        return tags;
    }
    static std::vector<unsigned> Ids(const EffectTypeList& list)
    {
        std::vector<unsigned> ids;
        for (const EffectTypeId& id : list.GetIds())
            ids.push_back(id.GetId());
        return ids;
    }

    // Presses, releases and lets go over the middle of the widget, as the
    // window stack routes the mouse, delivering the events after each step.
    static void Click(EffectListWidget& panel, Widget& target)
    {
        panel.GetTypes()->GetContent().PlaceChildren();
        panel.GetIds()->GetContent().PlaceChildren();
        GuiEvent event;
        event.x = target.GetAbsoluteX() + target.width / 2;
        event.y = target.GetAbsoluteY() + target.height / 2;
        for (int code : {GuiEvent::Held, GuiEvent::Click, GuiEvent::Up}) {
            event.code = code;
            panel.PostEvent(event.RetargetedTo(&panel));
            panel.FlushEvents();
        }
    }
    static Widget* Entry(ScrollList* list, std::size_t i) { return list->GetContent().GetChildren().at(i); }
};

TEST_F(EffectListWidgetTest, OffersTheNamedTypesAndShowsTheIdsOfTheList)
{
    EffectTypeList list;
    // Type 2 has no name, 200 no type at all (a hand-written file).
    for (unsigned id : {5u, 2u, 5u, 200u})
        list.Add(id);
    EffectListWidget panel("On Brick destruction", 461, 420, &list);
    EXPECT_EQ(panel.GetName(), "On Brick destruction");
    EXPECT_EQ(panel.x, 461);
    EXPECT_EQ(panel.y, 420);
    EXPECT_EQ(panel.width, 336);
    EXPECT_EQ(panel.height, 150);
    const std::vector<Widget*>& children = panel.GetChildren();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0], &panel.GetAdd());
    EXPECT_EQ(children[1], &panel.GetRemove());
    EXPECT_EQ(static_cast<TextWidget*>(children[2])->text, "On Brick destruction");
    EXPECT_EQ(children[3], panel.GetTypes());
    EXPECT_EQ(children[4], panel.GetIds());
    EXPECT_EQ(panel.GetAdd().caption, "-->");
    EXPECT_EQ(panel.GetRemove().caption, "Del");
    EXPECT_FALSE(panel.IsDirty());

    EXPECT_EQ(Captions(panel.GetTypes()), (std::vector<std::string>{"sparks", "smoke", "flash"}));
    EXPECT_EQ(Tags(panel.GetTypes()), (std::vector<int>{0, 5, 64}));
    EXPECT_EQ(Entry(panel.GetTypes(), 1)->GetName(), "5");
    EXPECT_EQ(panel.GetTypes()->GetSelected(), Entry(panel.GetTypes(), 0));

    EXPECT_EQ(Captions(panel.GetIds()),
              (std::vector<std::string>{"smoke", "", "smoke", EffectListWidget::kUnknownName}));
    EXPECT_EQ(Tags(panel.GetIds()), (std::vector<int>{5, 2, 5, 200}));
    EXPECT_EQ(panel.GetIds()->GetSelected(), nullptr);
}

// "-->" copies the chosen type (slot 0's by default) into the list, "Del"
// takes every occurrence of the chosen id out; a click shows at the next
// Fill, and with nothing chosen a click changes nothing.
TEST_F(EffectListWidgetTest, AddAndDelEditTheListShownAtTheNextFill)
{
    EffectTypeList list;
    EffectListWidget panel("Explosion", 0, 0, &list);
    enum Action { Add, Del, PickType, PickId };
    const struct {
        Action action;
        std::size_t entry;
        std::vector<unsigned> ids;
    } steps[] = {
        {Del, 0, {}},         // an empty list: nothing to take out
        {Add, 0, {0}},        // slot 0 without a click on the left
        {Add, 0, {0, 0}},     // duplicates are allowed
        {PickType, 1, {0, 0}}, {Add, 0, {0, 0, 5}},
        {Del, 0, {0, 0, 5}},  // no id chosen
        {PickId, 1, {0, 0, 5}}, {Del, 0, {5}},  // both zeros go
        {PickId, 0, {5}}, {Del, 0, {}},
    };
    for (const auto& step : steps) {
        const std::vector<std::string> shown = Captions(panel.GetIds());
        switch (step.action) {
        case Add: Click(panel, panel.GetAdd()); break;
        case Del: Click(panel, panel.GetRemove()); break;
        case PickType: Click(panel, *Entry(panel.GetTypes(), step.entry)); break;
        case PickId: Click(panel, *Entry(panel.GetIds(), step.entry)); break;
        }
        EXPECT_EQ(Ids(list), step.ids) << "after step " << (&step - steps);
        if (panel.IsDirty()) {
            EXPECT_EQ(Captions(panel.GetIds()), shown) << "the lists wait for the Fill";
        }
        panel.Fill();
        EXPECT_EQ(Tags(panel.GetIds()).size(), step.ids.size());
    }

    // The list as the theme writes it: one "effectId" per entry.
    list.Add(64);
    list.Add(64);
    XMLNode root;
    root.SetName("xml");
    list.Save("explosion", &root);
    const std::string text = root.ToString(0).Std();
    std::size_t count = 0;
    for (std::size_t at = text.find("<effectId "); at != std::string::npos; at = text.find("<effectId ", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(EffectListWidgetTest, WithoutANamedSlotZeroAddWaitsForAChoice)
{
    Name(0, "");
    EffectTypeList list;
    EffectListWidget panel("Explosion", 0, 0, &list);
    EXPECT_EQ(panel.GetTypes()->GetSelected(), nullptr);
    Click(panel, panel.GetAdd());
    EXPECT_TRUE(list.Empty());
    Click(panel, *Entry(panel.GetTypes(), 1));
    Click(panel, panel.GetAdd());
    EXPECT_EQ(Ids(list), std::vector<unsigned>{64});
}

// The theme's brick entries stay where they are when others are appended
// (the editor appends them when bricks of new types are placed), so a
// widget bound to one still edits that one.
TEST_F(EffectListWidgetTest, AListInAThemeEntryStaysBoundWhileTheThemeGrows)
{
    Theme theme;
    EffectListWidget panel("On Brick destruction", 0, 0, &theme.GetBrickVisual(3).destroyEffects);
    for (int type = 100; type < 400; ++type)
        theme.GetBrickVisual(type);
    Click(panel, panel.GetAdd());
    const BrickTheme* entry = theme.FindBrickVisual(3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Ids(entry->destroyEffects), std::vector<unsigned>{0});
    panel.Fill();
    EXPECT_EQ(Captions(panel.GetIds()), std::vector<std::string>{"sparks"});
}

} // namespace
