#include "app/SystemGameHost.h"

#include "app/Application.h"

#include "editor/QalEdit.h"
#include "game/Game.h"
#include "game/Model.h"

#include "platform/EventWait.h"
#include "platform/LastError.h"
#include "platform/VideoSubsystem.h"
#include "render/OGL.h"
#include "view/QalView.h"

SystemGameHost& SystemGameHost::Instance()
{
    static SystemGameHost host;
    return host;
}

std::unique_ptr<Model> SystemGameHost::CreateModel()
{
    return Model::Create();
}

void SystemGameHost::DeleteModel(std::unique_ptr<Model> model)
{
    // The model saves the profiles and the high scores as it goes.
    model.reset();
}

void SystemGameHost::KeepUserFiles(Model* model)
{
    if (model)
        model->KeepFilesOnExit();
}

void SystemGameHost::SaveUserFiles(Model* model)
{
    if (model)
        model->SaveUserFiles();
}

bool SystemGameHost::UpdateModel(Model* model, float frameTime)
{
    return !model || model->Update(frameTime);
}

bool SystemGameHost::PauseRunningGame(Model* model)
{
    if (!model || !model->GetGame() || model->GetGame()->paused)
        return false;
    model->GetGame()->paused = true;
    return true;
}

std::unique_ptr<ApplicationView> SystemGameHost::CreateView(Model* model, const ViewSettings* chosen, bool openEditor,
                                                           String& error)
{
    // Where no window can be shown the start ends, saying why, instead of
    // running on unseen. Held while the view is made, which then finds the
    // video subsystem up.
    const platform::VideoSubsystem video;
    if (!video.IsUp()) {
        error = String("Vorlix cannot show its window: ") +
                platform::LastError::Message(platform::LastError::Code()).c_str();
        platform::LastError::Set(0);
        return nullptr;
    }
    // The loading screen turns its clock by the frame timer the main loop uses.
    return QalView::Create(
        model, error,
        [] {
            Application* application = Application::Instance();
            return application ? application->GetFrameTime() : 0.0;
        },
        &QalEdit::CreateView, openEditor, chosen);
}

bool SystemGameHost::IsWindowActive() const
{
    return rnd::OGL::GetInstance().IsActive();
}

bool SystemGameHost::IsCloseRequested() const
{
    return rnd::OGL::GetInstance().IsCloseRequested();
}

void SystemGameHost::WaitForMessage(int milliseconds)
{
    platform::WaitForMessage(milliseconds);
}
