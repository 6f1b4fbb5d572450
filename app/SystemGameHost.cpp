#include "app/SystemGameHost.h"

#include "platform/EventWait.h"
#include "render/OGL.h"
#include "view/QalView.h"

SystemGameHost& SystemGameHost::Instance()
{
    static SystemGameHost host;
    return host;
}

// The game model joins here: Model::Create, its destructor (which saves the
// profiles and high scores), Model::Update, and the running game's paused flag.
Model* SystemGameHost::CreateModel()
{
    return nullptr;
}

void SystemGameHost::DeleteModel(Model*) {}

bool SystemGameHost::UpdateModel(Model*, float)
{
    return true;
}

bool SystemGameHost::PauseRunningGame(Model*)
{
    return false;
}

ApplicationView* SystemGameHost::CreateView(Model* model, String& error)
{
    return QalView::Create(model, error);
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
