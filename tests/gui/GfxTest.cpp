/*
 * Covers how widgets find their gfx entries and how those entries are read from XML. Drawing a
 * widget tree with a GfxVisitor looks up each visited widget by name in the list for its kind and
 * stores the position in gfxIndex. A miss stores -1 and appends a default entry, so a second pass
 * over the same lists finds it. The file tests send XML text through XMLObjectList into the same
 * entry types, whose sprites load and share reference-counted shaders.
 */
#include "SkinFiles.h"
#include "core/XMLNode.h"
#include "core/XMLObjectList.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GameGuiDrawer.h"
#include "gui/GfxVisitor.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "render/Shader.h"

#include <filesystem>
#include <memory>

namespace {

// The four lists of one drawer and the visitor over them.
struct Lists {
    // A gfxIndex is a position in one of these vectors, so appending at the end leaves the indices
    // already given out valid.
    std::vector<WidgetGfx> widgets;
    std::vector<ButtonGfx> buttons;
    std::vector<CheckboxGfx> boxes;
    std::vector<TextGfx> texts;
    // The visitor gets pointers to the lists and appends to them directly, so it must not outlive
    // this object.
    GfxVisitor Visitor() { return GfxVisitor(&widgets, &buttons, &boxes, &texts); }
};

WidgetGfx Named(const char* name)
{
    WidgetGfx entry;
    entry.widgetName = name;
    return entry;
}

TEST(GfxVisitorTest, NamesMatchOnlyWholeAndExactlyAndTheFirstDuplicateWins)
{
    Lists lists;
    lists.widgets = {Named("main.other"), Named("main.quit"), Named("main.quit")};
    struct Case {
        const char* name;
        int want;
    };
    // The want of -1 holds for the pass that misses, even though that pass also adds an entry. The
    // names differ from "main.quit" in case, in a trailing blank, or by being longer or shorter.
    const Case cases[] = {{"main.quit", 1}, {"Main.quit", -1}, {"main.quiT", -1}, {"main.quit ", -1},
                          {"main.quit.x", -1}, {"main.qui", -1}, {"main", -1}, {"main.other", 0}};
    for (const Case& c : cases) {
        Widget w(c.name, 0, 0, 1, 1);
        GfxVisitor visitor = lists.Visitor();
        w.Draw(visitor);
        EXPECT_EQ(w.gfxIndex, c.want) << "'" << c.name << "'";
    }
    // Each name without an entry got a default one of its own, in order.
    ASSERT_EQ(lists.widgets.size(), 3u + 6u);
    EXPECT_EQ(lists.widgets[3].widgetName, String("Main.quit"));
    EXPECT_EQ(lists.widgets[8].widgetName, String("main"));
    EXPECT_FLOAT_EQ(lists.widgets[8].baseSprite.width, 64.0f);
    EXPECT_FLOAT_EQ(lists.widgets[8].baseSprite.height, 64.0f);
    EXPECT_EQ(lists.widgets[8].baseSprite.GetShader(), nullptr);
}

TEST(GfxVisitorTest, EachKindLooksInItsOwnListAndASecondPassFindsTheAppendedDefault)
{
    Lists lists;
    // "dlg.ok" is put in the widget list on purpose: a button that looked there would get index 1
    // and not -1.
    lists.widgets = {Named("dlg"), Named("dlg.ok"), Named("dlg.list")};
    WidgetContainer root("dlg", 0, 0, 100, 100);
    Button* ok = new Button("dlg.ok", 0, 0, 10, 10, "OK");
    TextWidget* label = new TextWidget("dlg.label", 0, 0, 10, 10, "x");
    // It has the same name as the label and is drawn after it, so it meets the entry that the
    // label's miss has just appended.
    TextInput* input = new TextInput("dlg.label", 0, 0, 10, 10, "y");
    CheckBox* box = new CheckBox("dlg.box", 10, 10);
    ListWidget* list = new ListWidget("dlg.list", 0, 0, 10, 10);
    Widget* inList = new Widget("dlg.list.item", 0, 0, 5, 5);
    WidgetContainer* hidden = new WidgetContainer("dlg.hidden", 0, 0, 10, 10);
    Widget* inHidden = new Widget("dlg.hidden.item", 0, 0, 5, 5);
    list->AddChild(inList);
    hidden->AddChild(inHidden);
    for (Widget* w : std::vector<Widget*>{ok, label, input, box, list, hidden})
        root.AddChild(w);
    hidden->SetVisible(false);
    // No lookup here could give 42, so finding it unchanged proves that the child of a hidden
    // parent was not reached.
    inHidden->gfxIndex = 42;

    GfxVisitor first = lists.Visitor();
    root.Draw(first);
    EXPECT_EQ(root.gfxIndex, 0);
    EXPECT_EQ(list->gfxIndex, 2);
    EXPECT_EQ(ok->gfxIndex, -1) << "buttons look in the buttonGfx list only";
    EXPECT_EQ(label->gfxIndex, -1);
    EXPECT_EQ(input->gfxIndex, 0) << "the label's default entry, appended just before";
    EXPECT_EQ(box->gfxIndex, -1);
    EXPECT_EQ(inList->gfxIndex, -1);
    EXPECT_EQ(hidden->gfxIndex, -1) << "a hidden child is not visited";
    EXPECT_EQ(inHidden->gfxIndex, 42);
    ASSERT_EQ(lists.buttons.size(), 1u);
    EXPECT_EQ(lists.buttons[0].widgetName, String("dlg.ok"));
    ASSERT_EQ(lists.texts.size(), 1u) << "the text and the input share one name and one entry";
    ASSERT_EQ(lists.boxes.size(), 1u);
    // These are the three given entries and one for the list's item. Had the hidden container been
    // visited, its miss would have added another.
    ASSERT_EQ(lists.widgets.size(), 4u);
    EXPECT_EQ(lists.widgets[3].widgetName, String("dlg.list.item"));

    GfxVisitor second = lists.Visitor();
    root.Draw(second);
    EXPECT_EQ(ok->gfxIndex, 0);
    EXPECT_EQ(label->gfxIndex, 0);
    EXPECT_EQ(input->gfxIndex, 0);
    EXPECT_EQ(box->gfxIndex, 0);
    EXPECT_EQ(inList->gfxIndex, 3);
    EXPECT_EQ(lists.widgets.size() + lists.buttons.size() + lists.texts.size() + lists.boxes.size(), 7u)
        << "the second pass appends nothing";

    // A hidden root is still visited.
    Widget lone("lone", 0, 0, 1, 1);
    lone.SetVisible(false);
    GfxVisitor third = lists.Visitor();
    // The parent is what skips hidden children. Draw called on the widget itself does not ask
    // whether it is visible.
    lone.Draw(third);
    EXPECT_EQ(lists.widgets.back().widgetName, String("lone"));
}

// Gfx files read through a drawer's list binders, from XML text.
class GfxFileTest : public SkinFiles {
protected:
    // The text goes through a real file because ParseFile takes a name. The caller owns the tree,
    // and pointers to its nodes are good only as long as it lives.
    std::unique_ptr<XMLNode> Parse(const std::string& text)
    {
        Write("gfx.xml", text);
        return std::unique_ptr<XMLNode>(XMLNode::ParseFile("gfx.xml"));
    }
};

TEST_F(GfxFileTest, SpritesTakeTheirDefaultsAndASizeOfNothingIsReadAs64)
{
    Write("a.shader", "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
    const auto root = Parse(R"(<xml><list>
      <widgetGfx widgetName="only.shader"><baseSprite shader="a.shader"/></widgetGfx>
      <widgetGfx widgetName="zero"><baseSprite width=0 height=-3 left=2 top=3 right=4 bottom=5/></widgetGfx>
      <widgetGfx widgetName="quoted"><baseSprite width="32" height=16/></widgetGfx>
      <widgetGfx widgetName="missing"><baseSprite shader="none.shader"/></widgetGfx>
      <buttonGfx widgetName="wrong.item"/>
    </list></xml>)");
    ASSERT_TRUE(root);
    std::vector<WidgetGfx> list;
    XMLObjectList<WidgetGfx>(&list, "widgetGfx").Read("list", root.get());
    ASSERT_EQ(list.size(), 4u) << "items must be named like the list";

    const GuiSprite& only = list[0].baseSprite;
    EXPECT_FLOAT_EQ(only.width, 64.0f);
    EXPECT_FLOAT_EQ(only.height, 64.0f);
    EXPECT_EQ(only.left + only.top + only.right + only.bottom, 0);
    ASSERT_NE(only.GetShader(), nullptr) << "loaded when the file is read";
    EXPECT_EQ(only.GetShader(), Shader::Find("a.shader"));

    const GuiSprite& zero = list[1].baseSprite;
    EXPECT_FLOAT_EQ(zero.width, 64.0f);
    EXPECT_FLOAT_EQ(zero.height, 64.0f);
    // A size that is not above 0 is replaced on its own, and the borders of the same sprite are
    // still read as written.
    EXPECT_EQ(zero.left, 2);
    EXPECT_EQ(zero.bottom, 5);
    EXPECT_TRUE(Logged("QalGuiDrawerBase::Sprite::Load : width 0.000000 of '' is not above 0, 64 is used"))
        << LogText();
    EXPECT_TRUE(Logged("QalGuiDrawerBase::Sprite::Load : height -3.000000 of '' is not above 0, 64 is used"));
    // A quoted number reads as the number it says.
    EXPECT_FLOAT_EQ(list[2].baseSprite.width, 32.0f);
    EXPECT_FLOAT_EQ(list[2].baseSprite.height, 16.0f);

    // A shader that cannot be loaded costs the entry only its shader. The entry itself stays in
    // the list.
    EXPECT_EQ(list[3].baseSprite.GetShader(), nullptr);
    EXPECT_TRUE(Logged("QalGuiDrawerBase::Sprite::Load : Could not load shader:none.shader"));
    list.clear();
    EXPECT_EQ(Shader::Find("a.shader"), nullptr) << "the sprites held the only reference";
}

TEST_F(GfxFileTest, ASpriteShaderNamedOutOfTheDataIsRefusedAndNeverOpened)
{
    // Real shader files wherever the names lead.
    const std::string outside = std::filesystem::path(m_user.Path()).parent_path() / "outside.shader";
    testing_support::WriteWholeFile(outside, "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
    // The file is written in lower case and asked for in capitals, so where the file system
    // ignores case the name does lead to it.
    Write("data/model.xml", "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
    const std::string names[] = {outside, "../outside.shader", "..\\outside.shader", "data/MODEL.xml"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto root = Parse("<xml><list><widgetGfx widgetName=\"w\"><baseSprite shader=\"" + name +
                                "\"/></widgetGfx></list></xml>");
        ASSERT_TRUE(root);
        std::vector<WidgetGfx> list;
        XMLObjectList<WidgetGfx>(&list, "widgetGfx").Read("list", root.get());
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].baseSprite.GetShader(), nullptr);
        // The sprite's null shader alone would not rule out that a file was loaded and then
        // dropped from the entry. No shader may exist at all.
        EXPECT_EQ(Shader::Count(), 0);
        EXPECT_NE(LogText().find("QalGuiDrawerBase::Sprite::Load : Refused file name '" + name + "'"),
                  std::string::npos)
            << LogText();
    }
    // This file lies in the parent of the folder that m_user names, so the test removes it itself.
    std::filesystem::remove(outside);
}

TEST_F(GfxFileTest, EntriesInGrowingArraysKeepTheirBindingsAndShareTheirShaders)
{
    Write("b.shader", "SHADER_BEGIN PASS 2D_OVERLAY SHADER_END");
    const auto root = Parse(R"(<xml><list>
      <buttonGfx widgetName="b" font=2 scale.x=0.5 scale.y=0.75>
        <baseSprite shader="b.shader" width=32 height=16 left=1 top=2 right=3 bottom=4/>
        <focusSprite shader="b.shader"/>
      </buttonGfx>
    </list></xml>)");
    ASSERT_TRUE(root);
    std::vector<ButtonGfx> list;
    XMLObjectList<ButtonGfx>(&list, "buttonGfx").Read("list", root.get());
    ASSERT_EQ(list.size(), 1u);
    Shader* shader = list[0].baseSprite.GetShader();
    ASSERT_NE(shader, nullptr);
    // The base and focus sprites each hold a reference. The base class is named because Shader has
    // a Count of its own, which counts shaders.
    EXPECT_EQ(shader->RefCounted::Count(), 2);

    // Grow the array until it has moved its items several times.
    const ButtonGfx* first = &list[0];
    // Each copy takes two references, and the items left behind when the array moves must give
    // theirs back. With 41 entries that makes 82; a missed or doubled release would change the
    // sum.
    for (int i = 0; i < 40; ++i)
        list.push_back(list[0]);
    EXPECT_NE(&list[0], first);
    EXPECT_EQ(shader->RefCounted::Count(), 2 * 41);

    // Every item reads into and writes from its own members.
    const XMLNode* element = root->Find("list")->GetChild(0);
    // The fields are cleared so that a value found later can only come from the ReadAll below.
    for (ButtonGfx& entry : list) {
        entry.font = 0;
        entry.baseSprite.left = 0;
    }
    // An entry binds XML names to its own members. If a copy kept the bindings of its source, this
    // would write into another item or into storage the array has given up.
    list[40].ReadAll(element);
    EXPECT_EQ(list[40].font, 2);
    EXPECT_EQ(list[40].baseSprite.left, 1);
    EXPECT_EQ(list[39].font, 0) << "no other item was written";
    XMLNode saved;
    // Saving uses the same bindings the other way, so the written values show that they point into
    // item 40.
    list[40].Save("buttonGfx", &saved);
    const XMLNode* written = saved.Find("buttonGfx");
    ASSERT_TRUE(written);
    EXPECT_FLOAT_EQ(written->GetFloat("scale.y", 0), 0.75f);
    EXPECT_EQ(written->Find("baseSprite")->GetString("shader", ""), String("b.shader"));
    EXPECT_FLOAT_EQ(written->Find("baseSprite")->GetFloat("bottom", 0), 4.0f);

    ButtonGfx assigned;
    // Assigning to an existing entry is a different path from the copies made by push_back, and it
    // must keep the target's own bindings and take new references.
    assigned = list[40];
    EXPECT_EQ(assigned.widgetName, String("b"));
    EXPECT_FLOAT_EQ(assigned.scaleX, 0.5f);
    EXPECT_EQ(assigned.focusSprite.GetShader(), shader);
    list.clear();
    // The 82 references of the list are gone, and the two left belong to the base and focus
    // sprites of the assigned entry.
    EXPECT_EQ(shader->RefCounted::Count(), 2) << "the copy keeps its own references";
}

} // namespace
