// The editor's drawer in a real window, on the shipped GUI files: flat
// panels, buttons and texts, the editor font, clipped lists and the pointer,
// drawn the way a view draws them and read back.
#include "DrawerFileCases.h"
#include "editor/EditorGuiDrawer.h"
#include "gui/GuiGlFixture.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ListWidget.h"
#include "gui/TextInput.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "gui/WindowStack.h"
#include "render/Mesh.h"
#include "render/Sprite.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gl_pixels::Rgba;

const Rgba kBlack{0, 0, 0, 255};

class EditorGuiDrawerTest : public GuiGlFixture {
protected:
    void SetUp() override
    {
        GuiGlFixture::SetUp();
        if (IsSkipped())
            return;
        // The whole shipped GUI folder, with the pictures the build makes.
        CopyFolder(fs::path(VORLIX_SOURCE_DIR) / "data/gui", "data/gui");
        CopyFolder(fs::path(VORLIX_GENERATED_DATA) / "data/gui", "data/gui");
        CopyFolder(fs::path(VORLIX_SOURCE_DIR) / "ZereriData", "ZereriData");
    }

    std::unique_ptr<EditorGuiDrawer> MakeDrawer()
    {
        std::unique_ptr<EditorGuiDrawer> drawer(EditorGuiDrawer::Create(&m_windows));
        EXPECT_TRUE(drawer) << LogText();
        return drawer;
    }
    // One frame the way a view draws its GUI. The frame time is left as
    // whatever the owner wrote; the drawer does not read it.
    static void Frame(EditorGuiDrawer& drawer)
    {
        Clear();
        RenderList view;
        view.AddPreRender(&drawer);
        view.Execute(0.016f);
    }
    // The pointer's tip (its picture's top-left corner) at a window point.
    static void PointAt(EditorGuiDrawer& drawer, int x, int y)
    {
        drawer.Cursor().SetPosition2D(float(x) + EditorGuiDrawer::kCursorSize * 0.5f,
                                      float(y) - EditorGuiDrawer::kCursorSize * 0.5f);
    }
    // What the colour sprites give, laid over black in this order: the
    // colour a widget covered by them must show.
    static Rgba Layered(std::vector<const char*> shaders)
    {
        Clear();
        for (const char* shader : shaders) {
            Sprite sprite;
            EXPECT_TRUE(sprite.SetShader(shader)) << shader;
            sprite.SetSize(20, 20);
            sprite.SetPosition2D(50, 50);
            RenderList list;
            sprite.AddToRenderList(&list);
            list.Execute(0.0f);
        }
        return gl_pixels::At(50, 50);
    }
    static void ExpectColour(const std::vector<Rgba>& pixels, int x, int y, const Rgba& want, const char* what)
    {
        const Rgba& got = pixels[size_t(y) * kWidth + size_t(x)];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], 2) << what << " at (" << x << ", " << y << ") channel " << i;
    }

    WindowStack m_windows;
};

bool TextInk(const Rgba& p)
{
    return p[0] > 150 && p[1] > 150 && p[2] > 150;
}

TEST_F(EditorGuiDrawerTest, EachMissingFileFailsCreateWithItsOwnLine)
{
    for (const DrawerFileCase& c : kDrawerFileCases) {
        SCOPED_TRACE(c.file);
        const std::string kept = testing_support::ReadWholeFile(c.file);
        ASSERT_TRUE(fs::remove(c.file));
        const size_t before = LogText().size();
        EXPECT_EQ(EditorGuiDrawer::Create(&m_windows), nullptr);
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(std::string(c.line) + "\r\n"), std::string::npos) << log;
        // Only the first failing step speaks.
        size_t lines = 0;
        for (size_t at = log.find("::Create : Could not load"); at != std::string::npos;
             at = log.find("::Create : Could not load", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
        Write(c.file, kept);
    }
    // With every file back the drawer is made, with a 32 x 32 pointer and
    // the editor font.
    const size_t before = LogText().size();
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(LogText().substr(before), "");
    const Sprite& cursor = drawer->Cursor();
    EXPECT_FLOAT_EQ(cursor.Corner(0).x, -16.0f);
    EXPECT_FLOAT_EQ(cursor.Corner(0).y, 16.0f);
    EXPECT_FLOAT_EQ(cursor.Corner(2).x, 16.0f);
    EXPECT_FLOAT_EQ(cursor.Corner(2).y, -16.0f);
    EXPECT_EQ(drawer->Text().GetFontHeight(), 14);
    EXPECT_GT(drawer->Text().TextWidth("Save"), 0);
}

TEST_F(EditorGuiDrawerTest, SetClipPlanesGivesTheFourPlanesRoundTheWidgetInWindowPixels)
{
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    struct Case {
        int parentX, parentY;
        int x, y, w, h;
        double left, top, right, bottom; // window coordinates, y up, height 240
    };
    const Case cases[] = {
        {0, 0, 10, 20, 100, 30, 10, 220, 110, 190},
        {0, 0, 0, 0, 320, 240, 0, 240, 320, 0},
        {200, 40, 5, 10, 80, 50, 205, 190, 285, 140},
    };
    for (const Case& c : cases) {
        WidgetContainer parent("parent", c.parentX, c.parentY, 320, 240);
        Widget* widget = new Widget("parent.child", c.x, c.y, c.w, c.h);
        parent.AddChild(widget);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawer->SetClipPlanes(*widget);
        const double want[4][4] = {{1, 0, 0, -c.left}, {0, -1, 0, c.top}, {-1, 0, 0, c.right}, {0, 1, 0, -c.bottom}};
        for (int plane = 0; plane < 4; ++plane) {
            double got[4];
            glGetClipPlane(GLenum(GL_CLIP_PLANE0 + plane), got);
            for (int i = 0; i < 4; ++i)
                EXPECT_DOUBLE_EQ(got[i], want[plane][i]) << "widget at " << c.x << ", " << c.y << " plane " << plane;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(EditorGuiDrawerTest, AWindowStackDrawsFlatPanelsButtonsAndTextsWithThePointerOnTop)
{
    const Rgba dark = Layered({EditorGuiDrawer::kDarkShader});
    const Rgba blue = Layered({EditorGuiDrawer::kBlueShader});
    const Rgba blueOnDark = Layered({EditorGuiDrawer::kDarkShader, EditorGuiDrawer::kBlueShader});
    const Rgba darkOnDark = Layered({EditorGuiDrawer::kDarkShader, EditorGuiDrawer::kDarkShader});
    ASSERT_NE(dark, blue);
    ASSERT_NE(dark, darkOnDark);

    // The left part: containers of tags -1 to 2 side by side, a text that
    // never gets the focus, a button alone.
    WidgetContainer* window = new WidgetContainer("edit", 0, 0, kWidth, kHeight);
    const int tags[] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        WidgetContainer* box = new WidgetContainer("edit.box", 10 + 45 * i, 10, 40, 40);
        box->tag = tags[i];
        window->AddChild(box);
    }
    window->AddChild(new TextWidget("edit.note", 10, 200, 150, 20, "Group 1"));
    Button* lone = new Button("edit.lone", 10, 100, 150, 40, "Play");
    window->AddChild(lone);
    // The right-hand panel, tag 1, with a button, a hovered button, a
    // label, a text input and a check box.
    WidgetContainer* panel = new WidgetContainer("edit.panel", 200, 0, 120, 240);
    panel->tag = EditorGuiDrawer::kPanelTag;
    Button* save = new Button("edit.panel.save", 10, 10, 100, 30, "Save");
    Button* undo = new Button("edit.panel.undo", 10, 50, 100, 30, "Undo");
    TextWidget* label = new TextWidget("edit.panel.label", 10, 90, 100, 20, "Bricks");
    TextInput* input = new TextInput("edit.panel.name", 10, 120, 100, 20, "name");
    CheckBox* check = new CheckBox("edit.panel.check", 20, 20);
    check->x = 10;
    check->y = 150;
    check->checked = true;
    for (Widget* w : std::initializer_list<Widget*>{save, undo, label, input, check})
        panel->AddChild(w);
    window->AddChild(panel);
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    // The pointer's tip over the lone button, left of its caption.
    PointAt(*drawer, 15, 135);
    m_windows.RouteMouse(GuiEvent::Position, 250, 60, 0);
    ASSERT_TRUE(undo->IsHover());
    Frame(*drawer);
    const auto pixels = ReadAll();

    // Window y of a widget's bottom row plus two: away from its text, which
    // sits at the top (texts) or the middle (buttons).
    auto low = [](int guiY, int h) { return kHeight - guiY - h + 2; };
    ExpectColour(pixels, 12, kHeight - 30, kBlack, "tag -1");
    ExpectColour(pixels, 57, kHeight - 30, kBlack, "tag 0");
    ExpectColour(pixels, 102, kHeight - 30, dark, "tag 1");
    ExpectColour(pixels, 147, kHeight - 30, kBlack, "tag 2");
    ExpectColour(pixels, 155, low(200, 20), dark, "a text that never has the focus");
    ExpectColour(pixels, 155, low(100, 40), blue, "a button not under the mouse");
    ExpectColour(pixels, 315, 120, dark, "the panel");
    ExpectColour(pixels, 305, low(10, 30), blueOnDark, "a button on the panel");
    ExpectColour(pixels, 305, low(50, 30), darkOnDark, "the button under the mouse");
    ExpectColour(pixels, 305, low(90, 20), darkOnDark, "a label on the panel");
    ExpectColour(pixels, 305, low(120, 20), dark, "a text input, without background");
    ExpectColour(pixels, 220, kHeight - 160, dark, "a check box, not drawn");

    // Every caption and text in the editor font, in white, inside its widget.
    struct Texted {
        const char* what;
        int x, y, w, h; // GUI
    };
    const Texted texts[] = {{"save", 210, 10, 100, 30},  {"undo", 210, 50, 100, 30}, {"label", 210, 90, 100, 20},
                            {"input", 210, 120, 100, 20}, {"note", 10, 200, 150, 20}};
    int inkInTexts = 0;
    for (const Texted& t : texts) {
        const Ink ink = InkOf(pixels, kWidth, t.x, kHeight - t.y - t.h, t.x + t.w, kHeight - t.y, TextInk);
        EXPECT_GT(ink.inside, 20) << t.what;
        inkInTexts += ink.inside;
    }
    // The pointer is drawn last: its white tip over the lone button, its
    // see-through part showing the button.
    const Rgba tip = pixels[size_t(129) * kWidth + 17];
    EXPECT_GT(tip[0], 200);
    EXPECT_GT(tip[2], 200);
    ExpectColour(pixels, 15 + 30, 135 - 30, blue, "under the pointer's empty corner");
    // White nowhere but in the texts and over the lone button, which holds
    // the pointer and its caption.
    const Ink lonely = InkOf(pixels, kWidth, 10, 100, 160, 140, TextInk);
    EXPECT_GT(lonely.inside, 40);
    EXPECT_EQ(InkOf(pixels, kWidth, 0, 0, kWidth, kHeight, TextInk).inside, inkInTexts + lonely.inside);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Frame after frame the same picture, no geometry is built and no
    // label is laid out again.
    const uint32_t meshes = Mesh::Constructed();
    const size_t layouts = drawer->Text().LayoutsMade();
    EXPECT_GE(drawer->Text().LaidOutCount(), 6u) << "every caption and text stays laid out";
    for (int frame = 0; frame < 3; ++frame) {
        m_windows.RouteMouse(GuiEvent::Position, 250, 60, 0);
        Frame(*drawer);
    }
    EXPECT_EQ(Mesh::Constructed(), meshes);
    EXPECT_EQ(drawer->Text().LayoutsMade(), layouts);
    EXPECT_EQ(ReadAll(), pixels);
}

TEST_F(EditorGuiDrawerTest, UnderTheMouseAButtonDarkensAndItsCaptionSinksByOnePixel)
{
    WidgetContainer* window = new WidgetContainer("edit", 0, 0, kWidth, kHeight);
    Button* button = new Button("edit.ok", 40, 40, 160, 60, "Apply");
    window->AddChild(button);
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    PointAt(*drawer, 310, 10);
    const Rgba blue = Layered({EditorGuiDrawer::kBlueShader});
    const Rgba dark = Layered({EditorGuiDrawer::kDarkShader});

    struct Look {
        int mouseX, mouseY;
        bool hover;
        Rgba background;
        Ink caption;
    };
    Look looks[] = {{300, 200, false, blue, {}}, {100, 60, true, dark, {}}};
    for (Look& look : looks) {
        m_windows.RouteMouse(GuiEvent::Position, look.mouseX, look.mouseY, 0);
        ASSERT_EQ(button->IsHover(), look.hover);
        Frame(*drawer);
        const auto pixels = ReadAll();
        ExpectColour(pixels, 43, kHeight - 98, look.background, look.hover ? "hovered" : "plain");
        look.caption = InkOf(pixels, kWidth, 40, kHeight - 100, 200, kHeight - 40, TextInk);
        EXPECT_GT(look.caption.inside, 30);
    }
    const Ink& plain = looks[0].caption;
    const Ink& sunk = looks[1].caption;
    EXPECT_EQ(sunk.minX, plain.minX + 1);
    EXPECT_EQ(sunk.maxX, plain.maxX + 1);
    EXPECT_EQ(sunk.minY, plain.minY - 1) << "window y grows upwards: one pixel down";
    EXPECT_EQ(sunk.maxY, plain.maxY - 1);
}

TEST_F(EditorGuiDrawerTest, ListEntriesAreCutAtTheListsEdgesWithABlueBarBehindTheFocusEntry)
{
    const Rgba dark = Layered({EditorGuiDrawer::kDarkShader});
    const Rgba focused = Layered({EditorGuiDrawer::kBlueShader, EditorGuiDrawer::kBlueShader});
    WidgetContainer* window = new WidgetContainer("edit", 0, 0, kWidth, kHeight);
    // At GUI (40, 40), 200 x 50: window x 40..240, y 150..200.
    ListWidget* list = new ListWidget("edit.list", 40, 40, 200, 50);
    std::vector<TextWidget*> rows;
    // The focus row's text is short, so its bar shows at the right.
    for (const char* text : {"MWMWMWMWMWMWMWMWMWMWMWMW", "MWMWMWMWMWMWMWMWMWMWMWMW", "Mw", "MWMW"}) {
        rows.push_back(new TextWidget("edit.list.row", 0, 0, 260, 20, text));
        list->AddChild(rows.back());
    }
    // Scrolled by 5: rows at list y -5, 15, 35 and 55, the first cut at the
    // top edge, the third at the bottom one, the fourth out of sight.
    list->scroll = -5.0f;
    list->SetFocus(rows[2]);
    window->AddChild(list);
    // Drawn after the list and outside it: never clipped.
    window->AddChild(new Button("edit.after", 40, 200, 100, 20, "After"));
    m_windows.Push(window);
    auto drawer = MakeDrawer();
    ASSERT_TRUE(drawer);
    PointAt(*drawer, 300, 20);
    ASSERT_GT(drawer->Text().TextWidth(rows[0]->text), 200) << "the rows are wider than the list";
    // The first frame already places the bar where the focus entry is drawn.
    Frame(*drawer);
    const auto pixels = ReadAll();

    const Ink covered = InkOf(pixels, kWidth, 40, 150, 240, 200, NotBlack);
    const Ink after = InkOf(pixels, kWidth, 40, 20, 140, 40, NotBlack);
    const Ink pointer = InkOf(pixels, kWidth, 300, 0, kWidth, 20, NotBlack);
    EXPECT_EQ(covered.inside, 200 * 50) << "the rows cover the whole list";
    EXPECT_EQ(covered.outside, after.inside + pointer.inside) << "and nothing outside it";
    EXPECT_EQ(after.inside, 100 * 20) << "the button after the list is whole";
    // Samples below each row's text, which stands at the row's top.
    ExpectColour(pixels, 235, 187, dark, "the first row");
    ExpectColour(pixels, 235, 200, kBlack, "above the list");
    ExpectColour(pixels, 235, 167, dark, "the second row");
    ExpectColour(pixels, 235, 160, focused, "the focus row: the list's bar and its own focus look");
    ExpectColour(pixels, 235, 150, focused, "the focus row, cut at the bottom edge");
    ExpectColour(pixels, 235, 149, kBlack, "below the list");
    ExpectColour(pixels, 240, 160, kBlack, "right of the list");
    // The rows' text runs up to the right edge and stops there.
    const Ink text = InkOf(pixels, kWidth, 40, 150, 240, 200, TextInk);
    EXPECT_GT(text.inside, 300);
    EXPECT_GE(text.maxX, 230);
    EXPECT_EQ(text.outside, InkOf(pixels, kWidth, 40, 20, 140, 40, TextInk).inside +
                                InkOf(pixels, kWidth, 300, 0, kWidth, 20, TextInk).inside);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE3));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A name field holds what is typed: a text that fits stands centred as
// before; a longer one is cut at the field's edges, never drawn over the
// label before it or the button after it, and shows its end, where the
// typing goes on.
TEST_F(EditorGuiDrawerTest, ATextInputKeepsItsTextWithinItsFieldAndShowsTheEndOfALongOne)
{
    const struct {
        const char* text;
        bool wider;
    } cases[] = {{"plain", false}, {"averyverylongbricktypename", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WindowStack windows;
        WidgetContainer* window = new WidgetContainer("edit", 0, 0, kWidth, kHeight);
        // At GUI (110, 40), 100 x 15: window x 110..210, y 185..200.
        auto* input = new TextInput("main.name", 110, 40, 100, 15, c.text);
        input->alignment = 18;
        input->SetActive(true);
        window->AddChild(input);
        windows.Push(window);
        std::unique_ptr<EditorGuiDrawer> drawer(EditorGuiDrawer::Create(&windows));
        ASSERT_TRUE(drawer) << LogText();
        PointAt(*drawer, 300, 20);
        ASSERT_EQ(drawer->Text().TextWidth(input->text) > input->width, c.wider);
        Frame(*drawer);
        const auto pixels = ReadAll();
        const Ink text = InkOf(pixels, kWidth, 110, 185, 210, 200, TextInk);
        const Ink pointer = InkOf(pixels, kWidth, 300, 0, kWidth, 20, TextInk);
        EXPECT_GT(text.inside, 20);
        EXPECT_EQ(text.outside, pointer.inside) << "text drawn outside the field";
        if (c.wider)
            EXPECT_GE(text.maxX, 205) << "the end of the text shows at the field's right edge";
        else
            EXPECT_LE(std::abs((text.minX - 110) - (209 - text.maxX)), 2) << "centred";
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

} // namespace
