/*
 * Fakes for the host and the view that let a GameApplication run without a window, a model or a
 * real game. The host hands out views from a script and keeps what it was asked for; a test then
 * steers the current view through lastView. Both write to the host's one trace, so calls on the
 * model and on the view can be compared in order. A view also logs its creation and destruction,
 * which shows where the application's own log lines fall around a rebuild.
 */
#pragma once
#include "app/GameHost.h"
#include "core/Log.h"
#include "game/Model.h"
#include "view/ApplicationView.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A view that does what its script says and writes its lifetime to the log,
// as the real one does with its own start-up and shutdown lines.
class FakeView final : public ApplicationView {
public:
    FakeView(std::vector<std::string>& trace, int number) : m_trace(trace), m_number(number)
    {
        Log::Printf("FakeView %d created", number);
    }
    ~FakeView() override
    {
        Log::Printf("FakeView %d destroyed", m_number);
        m_trace.push_back("view " + std::to_string(m_number) + " deleted");
    }
    bool Update(float) override
    {
        m_trace.push_back("view update");
        // With no script left the frames simply go on. A scripted false ends them, and restart
        // then decides between a rebuild and the end of the program.
        if (updateResults.empty())
            return true;
        const bool result = updateResults.front();
        updateResults.pop_front();
        return result;
    }
    bool NeedsRestart() const override { return restart; }
    void StopMusic() override { ++musicStops; }
    void PauseGame() override { m_trace.push_back("pause game"); }
    bool IsEditorOpen() const override { return editorOpen; }
    void KeepProgress() override {}
    void KeepSettings() const override {}
    const ViewSettings& GetSettings() const override { return settings; }
    bool GetLevelStartPhase(LevelStartPhase& out) const override
    {
        // A view on the menu has no phase to carry: out stays untouched and the caller learns so
        // from the false.
        if (!hasGameView)
            return false;
        out = phase;
        return true;
    }
    void SetLevelStartPhase(const LevelStartPhase& in) override
    {
        if (hasGameView)
            phase = in;
        // Traced even when nothing was stored, so a test can prove that no call came.
        m_trace.push_back("phase set");
    }

    std::deque<bool> updateResults;
    bool restart = false;
    int musicStops = 0;
    bool hasGameView = false;
    bool editorOpen = false;
    LevelStartPhase phase;
    ViewSettings settings;

private:
    // The host's own list, so the host has to outlive its views.
    std::vector<std::string>& m_trace;
    int m_number;
};

// The model's running game is a pair of flags; views come from a script of
// results (a view, or a failure with an error text).
class FakeGameHost final : public GameHost {
public:
    // Tests fill this by position, as in {true, "", false, {}, {false}, true}; a new field belongs
    // at the end.
    struct ViewResult {
        bool succeeds = true;
        const char* error = "";
        bool hasGameView = false;
        LevelStartPhase phase;
        std::deque<bool> updateResults = {};
        bool restart = false;
    };

    // There is no model at all; the methods below accept the null pointer and never look at it.
    std::unique_ptr<Model> CreateModel() override { return nullptr; }
    void DeleteModel(std::unique_ptr<Model>) override { trace.push_back("model deleted"); }
    void KeepUserFiles(Model*) override { trace.push_back("user files kept"); }
    void SaveUserFiles(Model*) override { trace.push_back("user files saved"); }
    bool UpdateModel(Model*, float) override
    {
        trace.push_back("model update");
        return true;
    }
    bool PauseRunningGame(Model*) override
    {
        // True just for the change from running to paused. Over three idle frames the second and
        // third calls return false, so the view is told to pause once.
        if (!gameRunning || gamePaused)
            return false;
        gamePaused = true;
        return true;
    }
    std::unique_ptr<ApplicationView> CreateView(Model*, const ViewSettings* chosen, bool openEditor,
                                                String& error) override
    {
        editorAsked.push_back(openEditor);
        // Kept as a copy, because the settings pointed to may belong to a view that is about to
        // go.
        chosenAsked.push_back(chosen ? std::optional<ViewSettings>(*chosen) : std::nullopt);
        ViewResult result;
        if (!viewResults.empty()) {
            result = viewResults.front();
            viewResults.pop_front();
        }
        // Failed attempts count as well, so a view's number is that of the request that made it.
        ++viewsAsked;
        if (!result.succeeds) {
            error = result.error;
            return nullptr;
        }
        auto view = std::make_unique<FakeView>(trace, viewsAsked);
        // Not owned: it dangles once the application deletes the view, and a failed request leaves
        // it as it was. editorOpen is not set from openEditor; a test sets it itself.
        lastView = view.get();
        lastView->hasGameView = result.hasGameView;
        lastView->phase = result.phase;
        lastView->updateResults = result.updateResults;
        lastView->restart = result.restart;
        if (chosen)
            lastView->settings = *chosen;
        return view;
    }
    bool IsWindowActive() const override { return active; }
    bool IsCloseRequested() const override { return closeRequested; }
    // Returns at once, so idle frames cost a test no time.
    void WaitForMessage(int milliseconds) override { waits.push_back(milliseconds); }

    bool active = true;
    bool closeRequested = false;
    bool gameRunning = false;
    bool gamePaused = false;
    std::deque<ViewResult> viewResults;
    int viewsAsked = 0;
    // Whether each view asked for was to open the editor.
    std::vector<bool> editorAsked;
    // The settings each view asked for was handed, if any.
    std::vector<std::optional<ViewSettings>> chosenAsked;
    FakeView* lastView = nullptr;
    std::vector<int> waits;
    std::vector<std::string> trace;
};
