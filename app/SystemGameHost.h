/*
 * Forwards the application's requests to the model, the view factory and the window, keeping no
 * state of its own, so the caller owns what the create calls return.
 */
#pragma once
#include "app/GameHost.h"

// The host the program runs on: the game model, QalView and rnd::OGL's window.
class SystemGameHost final : public GameHost {
public:
    static SystemGameHost& Instance();

    std::unique_ptr<Model> CreateModel() override;
    void DeleteModel(std::unique_ptr<Model> model) override;
    void KeepUserFiles(Model* model) override;
    void SaveUserFiles(Model* model) override;
    // A null model counts as a successful frame, so the run goes on.
    bool UpdateModel(Model* model, float frameTime) override;
    bool PauseRunningGame(Model* model) override;
    std::unique_ptr<ApplicationView> CreateView(Model* model, const ViewSettings* chosen, bool openEditor,
                                                String& error) override;
    bool IsWindowActive() const override;
    bool IsCloseRequested() const override;
    void WaitForMessage(int milliseconds) override;
};
