// The cost of one frame of the editor's GUI under the virtual display: the
// view's render list executed with the editor drawer queued, which draws
// every widget with its own sprite and text executions and the pointer on
// top, then the swap. The screen is about 100 widgets like the editor's: a
// side panel of buttons, a palette list longer than its rectangle, a group
// bar and a status line. Needs an X display.
#include "GuiBenchFolder.h"
#include "editor/EditorGuiDrawer.h"
#include "gui/Button.h"
#include "gui/ListWidget.h"
#include "gui/TextWidget.h"
#include "gui/WidgetContainer.h"
#include "gui/WindowStack.h"
#include "render/RenderList.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

Widget* EditorScreen(ListWidget*& palette)
{
    WidgetContainer* root = new WidgetContainer("editor", 0, 0, kWidth, kHeight);
    const int left = int(kWidth * 0.79875f);
    WidgetContainer* panel = new WidgetContainer("anim.main.right", left, 0, kWidth - left, kHeight);
    panel->tag = EditorGuiDrawer::kPanelTag;
    for (int i = 0; i < 12; ++i)
        panel->AddChild(new Button("editor.buttons.b", 6 + (i % 2) * 100, 6 + (i / 2) * 26, 96, 22, "Button"));
    panel->AddChild(new TextWidget("editor.label", 6, 166, 190, 18, "Brick types"));
    palette = new ListWidget("editor.palette", 6, 190, 190, 400);
    for (int i = 0; i < 60; ++i)
        palette->AddChild(new TextWidget("editor.entry", 0, 0, 190, 18, ("brick_type_" + std::to_string(i)).c_str()));
    panel->AddChild(palette);
    root->AddChild(panel);
    for (int i = 0; i < 12; ++i)
        root->AddChild(new Button("editor.buttons.Group", 6 + i * 52, kHeight - 28, 48, 22, "F" + std::to_string(i)));
    root->AddChild(new TextWidget("editor.status", 6, 6, 300, 18, "Group 1   bricks 124   selected 3"));
    return root;
}

void BM_EditorScreenFrame(benchmark::State& state)
{
    if (!OpenBenchWindow(kWidth, kHeight)) {
        state.SkipWithError("no X display");
        return;
    }
    GameFolder folder;
    WindowStack windows;
    ListWidget* palette = nullptr;
    windows.Push(EditorScreen(palette));
    palette->SetFocus(palette->GetChildren()[3]);
    std::unique_ptr<EditorGuiDrawer> drawer(EditorGuiDrawer::Create(&windows));
    if (!drawer) {
        state.SkipWithError("the editor drawer could not be created");
        return;
    }
    drawer->Cursor().SetPosition2D(500, 400);
    for (auto _ : state) {
        glClearColor(0.2f, 0.2f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        windows.RouteMouse(GuiEvent::Position, 880, 20, 0);
        RenderList view;
        view.AddPreRender(drawer.get());
        view.Execute(1.0f / 60);
        rnd::OGL::GetInstance().Swap();
    }
    state.counters["widgets"] = CountWidgets(*windows.GetWindows()[0]);
}
BENCHMARK(BM_EditorScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace
