#pragma once
#include "core/String.h"
#include "view/ApplicationView.h"

#include <memory>

class Model;

// What the game application runs on: the model, the view and the window.
// The program's own host drives the real ones; tests drive the application
// through a fake.
class GameHost {
public:
    virtual ~GameHost() = default;

    // The model of the run (Model::Create), or null; held by the
    // application until it gives it back to DeleteModel at shutdown.
    virtual std::unique_ptr<Model> CreateModel() = 0;
    // Ends the model (its end saves the profiles and high scores).
    virtual void DeleteModel(std::unique_ptr<Model> model) = 0;
    // After a failed start: the model's end saves nothing over the per-user
    // files.
    virtual void KeepUserFiles(Model* model) = 0;
    // Saves what the model's end saves (profiles, high scores), now.
    virtual void SaveUserFiles(Model* model) = 0;
    // One frame of the model (Model::Update); false ends the program.
    virtual bool UpdateModel(Model* model, float frameTime) = 0;
    // Sets the paused flag of the model's running game when it is not set
    // yet; false when there is no running game or it is paused already.
    virtual bool PauseRunningGame(Model* model) = 0;

    // A new view on the model (QalView::Create): null on failure, with the
    // reason, if any, in `error` (which says so where there is no display).
    // With `openEditor` the model's game opens in the level editor rather
    // than in the playing view. The view takes the `chosen` settings when
    // given (a rebuild), else the per-user file's.
    virtual std::unique_ptr<ApplicationView> CreateView(Model* model, const ViewSettings* chosen, bool openEditor,
                                                        String& error) = 0;

    // The window: activation, a close request, and a short rest while idle.
    virtual bool IsWindowActive() const = 0;
    virtual bool IsCloseRequested() const = 0;
    virtual void WaitForMessage(int milliseconds) = 0;
};
