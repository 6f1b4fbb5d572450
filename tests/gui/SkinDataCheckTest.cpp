// The shipped GUI skin loaded the way the game loads it: the in-game drawer
// with its shader, fonts and gfx file, every sprite shader the file names,
// the cursor and the colour sprites. Every widget name the playing view's
// HUD and dialogs look up must have an entry in the list of its kind.
#include "GuiGlFixture.h"
#include "support/TempFolder.h"
#include "gui/Button.h"
#include "gui/GameGuiDrawer.h"
#include "gui/GuiFrame.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "gui/WindowStack.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Sprite.h"
#include "scene/TextObject.h"

#include <memory>

namespace {

class SkinDataCheck : public GuiGlFixture {
protected:
    void SetUp() override
    {
        GuiGlFixture::SetUp();
        if (IsSkipped())
            return;
        // The whole shipped GUI folder, with the pictures the build paints.
        CopyFolder(std::filesystem::path(VORLIX_SOURCE_DIR) / "data/gui", "data/gui");
        CopyFolder(std::filesystem::path(VORLIX_GENERATED_DATA) / "data/gui", "data/gui");
    }
    bool LoggedFailure() const
    {
        const std::string log = LogText();
        return log.find("Could not") != std::string::npos || log.find("is not") != std::string::npos;
    }
};

// Names and kinds as the playing view builds them: the main grid, the HUD
// column with its panels, bars and labels, and the three dialogs.
enum Kind { kPanel, kText };
struct Named {
    std::string name;
    Kind kind;
};

std::vector<Named> HudNames()
{
    const std::string r = "game.main.right.";
    std::vector<Named> names = {
        {"game.main", kPanel}, {"game.main.inner", kPanel}, {"game.main.inner.top", kPanel},
        {"game.main.inner.inner", kPanel}, {"game.main.inner.inner.left", kPanel}, {"game.main.right", kPanel},
        {r + "powergui", kPanel}, {r + "statusWidget", kPanel}, {r + "statusWidget.status", kText},
        {r + "statusWidget.label", kText}, {r + "statusWidget.data", kText}, {r + "weaponWidget", kPanel},
        {r + "weaponWidget.weapon", kText}, {r + "weaponWidget.container", kPanel},
        {r + "weaponWidget.inner.guns", kPanel}, {r + "weaponWidget.inner.guns.ammo", kText},
        {r + "weaponWidget.inner.rockets.on", kPanel}, {r + "weaponWidget.inner.flames", kPanel},
        {r + "weaponWidget.inner.flames.ammo", kPanel}, {r + "weaponWidget.inner.gravity", kPanel},
        {r + "infoWidget", kPanel}, {r + "infoWidget.info", kText},
        {"endLevelDlg", kPanel}, {"endLevelDlg.levelCompleted", kText}, {"endLevelDlg.bonus", kText},
        {"endLevelDlg.innerTable", kPanel}, {"endLevelDlg.row.text", kText}, {"endLevelDlg.row.score", kText},
        {"endLevelDlg.totalbonus.text", kText}, {"endLevelDlg.totalbonus.score", kText},
        {"endLevelDlg.totalscore.text", kText}, {"endLevelDlg.totalscore.score", kText},
        {"gameOverDlg", kPanel}, {"gameOverDlg.headline", kText}, {"gameOverDlg.text", kText},
        {"levelInfoDlg", kPanel}, {"levelInfoDlg.title", kText}, {"levelInfoDlg.text", kText},
    };
    const char* bars[][2] = {{"magneto", "Sticky"},     {"droid", "Droid"},         {"slowmotion", "Slow"},
                             {"overdrive", "Overdrive"}, {"crazyBalls", "Crazy"},    {"smallBalls", "Small Ball"},
                             {"bigBalls", "Big Ball"},   {"speedyBalls", "Fast ball"}, {"slomoBalls", "Slow ball"}};
    for (const auto& bar : bars) {
        const std::string widget = r + bar[0] + "Widget";
        names.push_back({widget, kPanel});
        names.push_back({widget + "." + bar[1], kText});
        names.push_back({widget + ".timer", kPanel});
    }
    return names;
}

TEST_F(SkinDataCheck, TheInGameDrawerLoadsItsShippedFilesAndSkinsEveryHudName)
{
    WindowStack windows;
    std::unique_ptr<GameGuiDrawer> drawer(GameGuiDrawer::Create(&windows));
    ASSERT_TRUE(drawer) << LogText();
    EXPECT_FALSE(LoggedFailure()) << LogText();
    EXPECT_FALSE(drawer->WidgetGfxList().empty());
    for (const WidgetGfx& entry : drawer->WidgetGfxList())
        EXPECT_EQ(entry.baseSprite.shader.empty(), entry.baseSprite.GetShader() == nullptr) << entry.widgetName.c_str();
    for (const TextGfx& entry : drawer->TextGfxList()) {
        EXPECT_EQ(entry.baseSprite.shader.empty(), entry.baseSprite.GetShader() == nullptr) << entry.widgetName.c_str();
        EXPECT_TRUE(entry.font >= 0 && entry.font < GameGuiDrawer::kFonts) << entry.widgetName.c_str();
    }

    // Every name found in the list of its kind: no default is appended.
    const size_t widgets = drawer->WidgetGfxList().size();
    const size_t texts = drawer->TextGfxList().size();
    WidgetContainer* screen = new WidgetContainer("screen", 0, 0, kWidth, kHeight);
    std::vector<Widget*> made;
    int y = 0;
    for (const Named& n : HudNames()) {
        Widget* w = n.kind == kText ? static_cast<Widget*>(new TextWidget(n.name.c_str(), 4, y, 120, 20, "Score:"))
                                    : new WidgetContainer(n.name.c_str(), 130, y, 180, 40);
        y = (y + 5) % (kHeight - 40);
        screen->AddChild(w);
        made.push_back(w);
    }
    windows.Push(screen);
    drawer->ApplyGfx(*screen);
    for (const Widget* w : made)
        EXPECT_GE(w->gfxIndex, 0) << w->GetName().c_str() << " has no entry";
    EXPECT_EQ(drawer->WidgetGfxList().size(), widgets + 1) << "only the test's own screen was appended";
    EXPECT_EQ(drawer->TextGfxList().size(), texts);

    // And it all draws.
    Clear();
    RenderList view;
    view.AddPreRender(drawer.get());
    view.Execute(0.016f);
    const Ink ink = InkOf(ReadAll(), kWidth, 0, 0, kWidth, kHeight, NotBlack);
    EXPECT_GT(ink.inside, kWidth * kHeight / 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(LoggedFailure()) << LogText();

    // Frame after frame, the sprites build no new geometry.
    const uint32_t meshes = Mesh::Constructed();
    for (int frame = 0; frame < 3; ++frame) {
        RenderList again;
        again.AddPreRender(drawer.get());
        again.Execute(0.016f);
    }
    EXPECT_EQ(Mesh::Constructed(), meshes);
    EXPECT_EQ(InkOf(ReadAll(), kWidth, 0, 0, kWidth, kHeight, NotBlack).inside, ink.inside);
}

TEST_F(SkinDataCheck, TheCursorAndTheColourSpritesLoadAndDraw)
{
    struct Case {
        const char* shader;
        gl_pixels::Rgba centre; // over black, at the sprite's centre
    };
    const Case cases[] = {
        {"data/gui/color_sprites/blue.shader", {23, 65, 129, 255}},
        {"data/gui/color_sprites/dark.shader", {6, 8, 19, 255}},
    };
    for (const Case& c : cases) {
        Clear();
        Sprite sprite;
        ASSERT_TRUE(sprite.SetShader(c.shader)) << c.shader << LogText();
        sprite.SetSize(40, 40);
        sprite.SetPosition2D(100, 100);
        RenderList list;
        sprite.AddToRenderList(&list);
        list.Execute(0.0f);
        const gl_pixels::Rgba at = gl_pixels::At(100, 100);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(at[i], c.centre[i], 2) << c.shader << " channel " << i;
        EXPECT_EQ(gl_pixels::At(130, 100), (gl_pixels::Rgba{0, 0, 0, 255}));
    }

    // The cursor's tip is its picture's top-left corner: white just inside
    // it, nothing at the opposite corner.
    Clear();
    Sprite cursor;
    ASSERT_TRUE(cursor.SetShader("data/gui/basecursor/cursor.shader")) << LogText();
    cursor.SetSize(32, 32);
    cursor.SetPosition2D(116, 116);
    RenderList list;
    cursor.AddToRenderList(&list);
    list.Execute(0.0f);
    const gl_pixels::Rgba tip = gl_pixels::At(102, 126);
    EXPECT_GT(tip[0], 200);
    EXPECT_GT(tip[2], 200);
    EXPECT_EQ(gl_pixels::At(128, 102), (gl_pixels::Rgba{0, 0, 0, 255}));
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

// The editor's font, shipped with the others: white glyphs in 14-pixel
// cells, drawn where the text object is told.
TEST_F(SkinDataCheck, TheEditorFontLoadsAndDrawsWhiteText)
{
    CopyFolder(std::filesystem::path(VORLIX_SOURCE_DIR) / "ZereriData", "ZereriData");
    TextObject text;
    ASSERT_TRUE(text.SetFont("ZereriData/gui/editorfont/font.bmfont")) << LogText();
    EXPECT_EQ(text.GetFontHeight(), 14);
    const int width = text.TextWidth("Save level");
    EXPECT_GT(width, text.TextWidth("Save"));
    Clear();
    text.AddTextFull(Vector2(20, 30), ColorRGBA{255, 255, 255, 255}, Vector2(1, 1), "Save level");
    RenderList list;
    text.AddToRenderList(list);
    list.Execute(0.0f);
    const Ink ink = InkOf(ReadAll(), kWidth, 20, 30, 20 + width, 30 + 14,
                          [](const gl_pixels::Rgba& p) { return p[0] > 128 && p[1] > 128 && p[2] > 128; });
    EXPECT_GT(ink.inside, 60);
    EXPECT_EQ(ink.outside, 0);
    EXPECT_GT(ink.maxX - ink.minX, width * 3 / 4);
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

} // namespace

namespace {

// Every shader file of the GUI folder (the menu's among them, and the one
// kept under a ".params" name) loads with no failure line.
TEST_F(SkinDataCheck, EveryGuiShaderFileLoads)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/gui")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".shader" && ext != ".params"))
            continue;
        const std::string name = entry.path().generic_string();
        // Shader variables live in the texture-script symbol table, which
        // this program does not install; the view's screen check loads those.
        if (testing_support::ReadWholeFile(name).find("CreateVariable") != std::string::npos)
            continue;
        // Held by a frame, so the shader goes when the frame does.
        GuiFrame holder;
        RefPtr<Shader> shader = Shader::Load(name.c_str());
        EXPECT_NE(shader, nullptr) << name;
        holder.SetShader(shader.Get());
        ++count;
    }
    EXPECT_GT(count, 20);
    EXPECT_FALSE(LoggedFailure()) << LogText();
}

} // namespace
