#include "app/Entry.h"
#include "app/GameApplication.h"
#include "platform/SdlMessagePump.h"

// Process-wide objects, built in this order before main and destroyed in
// reverse after it returns.
static GameApplication g_application;

int main()
{
    platform::SdlMessagePump pump;
    platform::SystemMessageBox messageBox;
    return RunApplication(pump, messageBox);
}
