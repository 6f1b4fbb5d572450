// The cost of drawing a skinned screen under the virtual display: one frame
// is the view's render list executed with the in-game drawer queued, which
// draws every window through the GUI shader's OwnerDraw, then glFinish.
// Screens: the playing view's HUD column over an end-level dialog, and a
// screen of 100 widgets (nine panels, each with a title and nine values).
// Also the price of one sprite's frame: built and freed per sprite, or one
// frame reset and reused. Needs an X display; run from anywhere (the shipped
// GUI files are copied to a scratch folder first).
#include "GuiBenchFolder.h"
#include "gui/GameGuiDrawer.h"
#include "gui/GridWidget.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "gui/WindowStack.h"
#include "render/OGL.h"
#include "render/RenderList.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

TextWidget* Text(const std::string& name, const char* text, int alignment)
{
    TextWidget* t = new TextWidget(name.c_str(), 0, 0, 0, 0, text);
    t->alignment = alignment;
    return t;
}

// A panel with a title row and value rows, laid out by its grid.
GridWidget* Panel(const std::string& name, int x, int y, int width, int height, const char* title,
                  const std::string& rowName, int rows)
{
    GridWidget* g = new GridWidget(name.c_str(), x, y, width, height, unsigned(rows + 1), 1);
    g->SetColumn(0, 1.0f, 0, 6, 6);
    g->SetRow(0, 0.0f, 25, 4, 4);
    g->SetCell(0, 0, Text(name + ".status", title, 18), 192);
    for (int r = 1; r <= rows; ++r) {
        g->SetRow(unsigned(r), 1.0f, 0, 0, 2);
        g->SetCell(unsigned(r), 0, Text(rowName, r % 2 ? "Score:" : "12345", r % 2 ? 18 : 10), 192);
    }
    g->Layout();
    return g;
}

// The playing view's right-hand column and an end-level dialog over the
// play area, with the names and sizes of the playing view.
Widget* HudScreen()
{
    const std::string r = "game.main.right.";
    WidgetContainer* main = new WidgetContainer("game.main", 0, 0, kWidth, kHeight);
    const int left = int(kWidth * 0.79875f);
    const int column = kWidth - left;
    WidgetContainer* right = new WidgetContainer("game.main.right", left, 0, column, kHeight);
    main->AddChild(right);

    GridWidget* status = new GridWidget((r + "statusWidget").c_str(), 4, 8, column - 8, 164, 7, 1);
    status->SetColumn(0, 1.0f, 0, 5, 5);
    const int fixed[7] = {25, 18, 28, 16, 28, 16, 28};
    const char* texts[7] = {"Status", "Score:", "48250", "Lives:", "3", "Level:", "7"};
    for (unsigned i = 0; i < 7; ++i) {
        status->SetRow(i, 0.0f, fixed[i], i == 0 ? 4 : (i % 2 ? 0 : -5), i % 2 ? 0 : 3);
        const char* suffix = i == 0 ? ".status" : (i % 2 ? ".label" : ".data");
        status->SetCell(i, 0, Text(r + "statusWidget" + suffix, texts[i], i == 0 || i % 2 ? 18 : 10), 192);
    }
    status->Layout();
    right->AddChild(status);

    GridWidget* weapon = new GridWidget((r + "weaponWidget").c_str(), 4, 176, column - 8, 80, 2, 1);
    weapon->SetColumn(0, 1.0f, 0, 4, 4);
    weapon->SetRow(0, 0.0f, 25, 4, 1);
    weapon->SetRow(1, 1.0f, 0, 0, 8);
    weapon->SetCell(0, 0, Text(r + "weaponWidget.weapon", "Gun", 18), 192);
    weapon->SetCell(1, 0, Text(r + "weaponWidget.inner.guns.ammo", "25", 18), 192);
    weapon->Layout();
    right->AddChild(weapon);

    const char* bars[][2] = {{"magneto", "Sticky"}, {"droid", "Droid"}, {"slowmotion", "Slow"}, {"crazyBalls", "Crazy"}};
    int y = 260;
    for (const auto& bar : bars) {
        const std::string name = r + bar[0] + "Widget";
        GridWidget* g = new GridWidget(name.c_str(), 4, y, column - 8, 60, 2, 1);
        g->SetColumn(0, 1.0f, 0, 4, 4);
        g->SetRow(0, 0.0f, 25, 4, 1);
        g->SetRow(1, 1.0f, 0, 0, 8);
        g->SetCell(0, 0, Text(name + "." + bar[1], bar[1], 18), 192);
        g->SetCell(1, 0, new Widget((name + ".timer").c_str(), 0, 0, 96, 32), 192);
        g->Layout();
        right->AddChild(g);
        y += 62;
    }
    GridWidget* info = new GridWidget((r + "infoWidget").c_str(), 4, kHeight - 230, column - 8, 222, 2, 1);
    info->SetColumn(0, 1.0f, 0, 4, 4);
    info->SetRow(0, 0.0f, 25, 4, 4);
    info->SetRow(1, 1.0f, 0, 0, 6);
    info->SetCell(0, 0, Text(r + "infoWidget.info", "Bonus Info", 18), 192);
    info->SetCell(1, 0, new Widget((r + "infoWidget.TV").c_str(), 0, 0, 0, 0), 192);
    info->Layout();
    right->AddChild(info);

    GridWidget* dialog = new GridWidget("endLevelDlg", (left - 550) / 2, (kHeight - 330) / 2, 550, 330, 3, 1);
    dialog->SetColumn(0, 1.0f, 0, 17, 17);
    dialog->SetRow(0, 0.0f, 30, 12, 10);
    dialog->SetRow(1, 0.0f, 32, 0, 0);
    dialog->SetRow(2, 0.0f, 224, 0, 0);
    dialog->SetCell(0, 0, Text("endLevelDlg.levelCompleted", "Level Completed in 84 sec!", 18), 192);
    dialog->SetCell(1, 0, Text("endLevelDlg.bonus", "Earned Bonus", 18), 192);
    GridWidget* table = new GridWidget("endLevelDlg.innerTable", 0, 0, 0, 0, 7, 2);
    table->SetColumn(0, 0.5f, 0, 8, 0);
    table->SetColumn(1, 0.5f, 0, 0, 8);
    const char* labels[7][3] = {{"endLevelDlg.row", "Balls Left x 2:", "2000"},
                                {"endLevelDlg.row", "Destroyed Bricks x 40:", "4000"},
                                {"endLevelDlg.row", "Caught Bonuses x 3:", "750"},
                                {"endLevelDlg.row", "Ball Bounces x 17:", "1700"},
                                {"endLevelDlg.row", "Perfect Level:", "10000"},
                                {"endLevelDlg.totalbonus", "Total Bonus:", "18450"},
                                {"endLevelDlg.totalscore", "Total Score:", "66700"}};
    for (unsigned i = 0; i < 7; ++i) {
        table->SetRow(i, 0.0f, 32, 0, 0);
        table->SetCell(i, 0, Text(std::string(labels[i][0]) + ".text", labels[i][1], 17), 192);
        table->SetCell(i, 1, Text(std::string(labels[i][0]) + ".score", labels[i][2], 20), 192);
    }
    dialog->SetCell(2, 0, table, 192);
    dialog->Layout();
    main->AddChild(dialog);
    return main;
}

// Nine panels of a title and nine values, and the screen: 100 widgets.
Widget* HundredWidgets()
{
    WidgetContainer* screen = new WidgetContainer("game.main", 0, 0, kWidth, kHeight);
    for (int i = 0; i < 9; ++i)
        screen->AddChild(Panel("game.main.right.statusWidget", 10 + (i % 5) * 200, 10 + (i / 5) * 380, 190, 360,
                               "Status", "game.main.right.statusWidget.data", 9));
    return screen;
}

// One window, its drawer, and frames drawn the way a view draws them.
class Screen {
public:
    explicit Screen(Widget* (*build)())
    {
        m_windows.Push(build());
        m_drawer = GameGuiDrawer::Create(&m_windows);
        if (m_drawer)
            m_drawer->ApplyGfx(*m_windows.GetWindows()[0]);
    }
    bool Ok() const { return m_drawer != nullptr; }
    int Widgets() const { return CountWidgets(*m_windows.GetWindows()[0]); }
    void Frame()
    {
        glClearColor(0.05f, 0.05f, 0.08f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_drawer->frameTime = 1.0f / 60;
        RenderList view;
        view.AddPreRender(m_drawer.get());
        view.Execute(1.0f / 60);
        rnd::OGL::GetInstance().Swap();
    }

private:
    WindowStack m_windows;
    std::unique_ptr<GameGuiDrawer> m_drawer;
};

void DrawScreen(benchmark::State& state, Widget* (*build)())
{
    if (!OpenBenchWindow(kWidth, kHeight)) {
        state.SkipWithError("no X display");
        return;
    }
    GameFolder folder;
    Screen screen(build);
    if (!screen.Ok()) {
        state.SkipWithError("the in-game drawer could not be created");
        return;
    }
    for (auto _ : state)
        screen.Frame();
    state.counters["widgets"] = screen.Widgets();
}

void BM_HudScreenFrame(benchmark::State& state)
{
    DrawScreen(state, HudScreen);
}
BENCHMARK(BM_HudScreenFrame)->Unit(benchmark::kMillisecond);

void BM_HundredWidgetScreenFrame(benchmark::State& state)
{
    DrawScreen(state, HundredWidgets);
}
BENCHMARK(BM_HundredWidgetScreenFrame)->Unit(benchmark::kMillisecond);

// One sprite's geometry as the frame pattern asks for it, without drawing.
void PlaceSprite(GuiFrame& frame)
{
    frame.SetTextureSize(64, 64);
    frame.SetBorders(14, 14, 14, 14);
    frame.SetPosition(300, 200);
    frame.SetRect(180, 40);
    frame.Rotate(0);
}

void BM_SpriteFrameBuiltPerSprite(benchmark::State& state)
{
    for (auto _ : state) {
        GuiFrame frame;
        PlaceSprite(frame);
        benchmark::DoNotOptimize(frame.GetMesh().positions.data());
    }
}
BENCHMARK(BM_SpriteFrameBuiltPerSprite);

void BM_SpriteFrameReused(benchmark::State& state)
{
    GuiFrame frame;
    for (auto _ : state) {
        frame.Reset();
        PlaceSprite(frame);
        benchmark::DoNotOptimize(frame.GetMesh().positions.data());
    }
}
BENCHMARK(BM_SpriteFrameReused);

} // namespace
