// The brick-type and text views in a real window with the drawers the
// editor gives them: opened on a shipped level, drawn through the render
// list, read back, left with Escape. With VORLIX_VIEW_SHOTS naming a folder
// each case leaves its last frame there as a PPM picture to look at.
#include "EditorGlFixture.h"
#include "ViewDriver.h"
#include "editor/BrickView.h"
#include "editor/EditorGuiDrawer.h"
#include "editor/TextView.h"
#include "game/Game.h"
#include "gui/GameGuiDrawer.h"
#include "gui/TextInput.h"
#include "view/playing/LevelInfoDialog.h"
#include "view/visuals/Theme.h"
#include "view/visuals/VisualsTestSupport.h"

#include <cstdlib>
#include <fstream>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class EditorViewsDraw : public EditorGlFixture {
protected:
    EditorViewsDraw() : EditorGlFixture(kWidth, kHeight), driver(kWidth, kHeight) {}

    void SetUp() override
    {
        EditorGlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        visuals_test::ClearGlobalDefinitions();
        game = Game::Create("data/gamedescription.game", "data/levels/level01.lvl", nullptr);
        ASSERT_NE(game, nullptr);
        game->paused = true;
        editorDrawers.create = [](WindowStack* windows) -> std::unique_ptr<QalGuiDrawerBase> {
            return EditorGuiDrawer::Create(windows);
        };
        editorDrawers.cursor = [](QalGuiDrawerBase& drawer) { return &static_cast<EditorGuiDrawer&>(drawer).Cursor(); };
    }
    void TearDown() override
    {
        driver.handleInput = nullptr;
        driver.draw = nullptr;
        driver.drawer = nullptr;
        brickView.reset();
        textView.reset();
        theme.reset();
        game.reset();
        visuals_test::ClearGlobalDefinitions();
        EditorGlFixture::TearDown();
    }

    // Lets the list's execution draw the GUI, as the application does.
    template <typename View>
    void Drive(View& view)
    {
        driver.handleInput = [this, &view](unsigned char mask) { return view.HandleInput(mask, driver.input); };
        driver.draw = [&view](float dt, RenderList& list) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            view.Draw(dt, list);
            list.Execute(dt);
        };
        driver.drawer = nullptr;
    }

    void Shot(const std::string& name, const std::vector<gl_pixels::Rgba>& pixels) const
    {
        const char* folder = std::getenv("VORLIX_VIEW_SHOTS");
        if (!folder || !*folder)
            return;
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (int y = kHeight - 1; y >= 0; --y)
            for (int x = 0; x < kWidth; ++x)
                out.write(reinterpret_cast<const char*>(pixels[std::size_t(y * kWidth + x)].data()), 3);
    }

    ViewDriver driver;
    GuiDrawerMaker editorDrawers;
    std::unique_ptr<Game> game;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<BrickView> brickView;
    std::unique_ptr<TextView> textView;
};

TEST_F(EditorViewsDraw, TheBrickViewDrawsItsListsAndThePreviewAndLeavesOnEscape)
{
    theme = std::make_unique<Theme>();
    ASSERT_TRUE(theme->LoadFromFile(game->description.theme));
    brickView = BrickView::Create(game.get(), game.get(), theme.get(), editorDrawers);
    brickView->Set(7);
    brickView->InitLevel(game->level.levelFile);
    ASSERT_NE(brickView->GetRoot(), nullptr) << LogText();
    Drive(*brickView);
    driver.Frame(0.05f);
    std::vector<gl_pixels::Rgba> pixels = ReadPixels();
    // The type list and the effect list on the left; nothing in the middle.
    EXPECT_GT(CountInk(pixels, 5, 5, 150, 305), 2000);
    EXPECT_GT(CountInk(pixels, 5, 359, 205, 600), 2000);
    EXPECT_EQ(CountInk(pixels, 360, 260, 440, 340), 0);

    driver.Click(brickView->GetRoot()->FindByName("main.bricklist.1"), "tough");
    ASSERT_EQ(brickView->GetSelectedType(), 1);
    driver.Frame(0.3f);
    pixels = ReadPixels();
    Shot("brickview", pixels);
    // The spinning brick in the middle, under the white light; the type's
    // editor and its two effect lists to the right.
    EXPECT_GT(CountInk(pixels, 360, 260, 440, 340), 200);
    EXPECT_GT(CountInk(pixels, 205, 5, 505, 70), 500);
    EXPECT_GT(CountInk(pixels, 466, 225, 800, 375), 2000);
    EXPECT_EQ(brickView->GetDrawer()->frameTime, 0.3f);

    FakeInputDevices::Key(driver.devices, SDL_SCANCODE_ESCAPE, true);
    EXPECT_NE(driver.Frame(), BrickView::kLeave);
    FakeInputDevices::Key(driver.devices, SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(driver.Frame(), BrickView::kLeave);
}

TEST_F(EditorViewsDraw, TheTextViewDrawsTheDialogWithTheInGameLookAndLeavesOnEscape)
{
    textView = TextView::Create(game.get(), game.get(), editorDrawers);
    ASSERT_NE(textView->GetPageDrawer(), nullptr) << LogText();
    ASSERT_NE(textView->GetEditorDrawer(), nullptr) << LogText();
    textView->Set(7);
    textView->InitLevel(game->level.levelFile);
    Drive(*textView);
    driver.devices.cursor = Vector2(0.05f, 0.05f);
    driver.Frame(0.05f);
    const std::vector<gl_pixels::Rgba> pixels = ReadPixels();
    Shot("textview", pixels);
    const LevelInfoDialog& dialog = textView->GetDialog();
    const int left = dialog.GetAbsoluteX(), top = dialog.GetAbsoluteY();
    // The skinned dialog with its lines, the two captions at the bottom
    // left, the pointer at the top left, nothing elsewhere.
    EXPECT_GT(CountInk(pixels, left, top, left + dialog.width, top + dialog.height), dialog.width * dialog.height / 2);
    EXPECT_GT(CountInk(pixels, 0, kHeight - 20, 200, kHeight), 30);
    // The arrow's tip at the mouse point (40, 30), the arrow below and right.
    EXPECT_GT(CountInk(pixels, 40, 30, 72, 62), 50);
    EXPECT_EQ(CountInk(pixels, 0, 0, 38, 28), 0);
    EXPECT_EQ(CountInk(pixels, 600, 20, 780, 100), 0);
    EXPECT_EQ(textView->GetPageDrawer()->frameTime, 0.05f);

    FakeInputDevices::Key(driver.devices, SDL_SCANCODE_ESCAPE, true);
    EXPECT_NE(driver.Frame(), TextView::kLeave);
    FakeInputDevices::Key(driver.devices, SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(driver.Frame(), TextView::kLeave);
    ASSERT_EQ(game->level.texts.size(), 3u);
    EXPECT_EQ(game->level.texts[0].string, "First Bricks");
}

// A line typed longer than its box stops at the box: the dialog's pixels
// hold all of it, and the keys beyond are dropped. Up and Down move to the
// line above and below, the cursor keeping its column where the line has one.
TEST_F(EditorViewsDraw, TheTextViewKeepsALongLineInsideTheDialogAndUpAndDownChangeTheLine)
{
    textView = TextView::Create(game.get(), game.get(), editorDrawers);
    ASSERT_NE(textView->GetPageDrawer(), nullptr) << LogText();
    textView->Set(7);
    textView->InitLevel(game->level.levelFile);
    Drive(*textView);
    driver.devices.cursor = Vector2(0.05f, 0.05f);
    const LevelInfoDialog& dialog = textView->GetDialog();
    TextInput& third = *dialog.EditLine(2);
    ASSERT_TRUE(third.IsFocused());
    ASSERT_EQ(third.text, "");
    std::string typed;
    for (int i = 0; i < 16; ++i)
        typed += "brick wall ";
    driver.Type(typed);
    const std::vector<gl_pixels::Rgba> pixels = ReadPixels();
    Shot("textview-long-line", pixels);
    EXPECT_GT(third.text.length(), 40u) << "the box holds more than a short line";
    EXPECT_LT(third.text.length(), typed.size()) << "the keys past the box are dropped";
    // What is kept is what was typed first (a space still goes in after a
    // letter that did not, as it takes no room at the line's end).
    std::string kept = third.text.Std();
    kept.erase(kept.find_last_not_of(' ') + 1);
    EXPECT_EQ(typed.compare(0, kept.size(), kept), 0) << kept;
    EXPECT_TRUE(textView->GetPageDrawer()->TextFits(third, third.text));
    const int left = dialog.GetAbsoluteX(), top = dialog.GetAbsoluteY();
    const int right = left + dialog.width, bottom = top + dialog.height;
    EXPECT_GT(CountInk(pixels, left, top, right, bottom), 0);
    EXPECT_EQ(CountInk(pixels, 0, top, left, bottom), 0) << "nothing left of the dialog";
    EXPECT_EQ(CountInk(pixels, right, top, kWidth, bottom), 0) << "nothing right of the dialog";
    EXPECT_EQ(CountInk(pixels, left, bottom, right, kHeight - 20), 0) << "nothing below the dialog";
    // BackSpace still shortens the full line.
    const std::size_t full = third.text.length();
    driver.Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(third.text.length(), full - 1);

    const std::string second = dialog.EditLine(1)->text.Std();
    const std::string first = dialog.EditLine(0)->text.Std();
    // Up from the end of the long line: the end of the second, then of the first.
    driver.Tap(SDL_SCANCODE_UP);
    driver.Type("x");
    EXPECT_EQ(dialog.EditLine(1)->text.Std(), second + "x");
    driver.Tap(SDL_SCANCODE_UP);
    driver.Tap(SDL_SCANCODE_UP);
    driver.Type("y");
    EXPECT_EQ(dialog.EditLine(0)->text.Std(), first + "y");
    // Down: the same column of the second line.
    driver.Tap(SDL_SCANCODE_DOWN);
    driver.Type("z");
    EXPECT_EQ(dialog.EditLine(1)->text.Std(), second.substr(0, first.size() + 1) + "z" +
                                                  second.substr(first.size() + 1) + "x");
    EXPECT_TRUE(dialog.EditLine(1)->IsFocused());
    EXPECT_FALSE(dialog.EditLine(0)->IsFocused());
    EXPECT_EQ(third.text.length(), full - 1);
}

} // namespace
