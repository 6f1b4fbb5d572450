#include "platform/QuitSignalCatch.h"

#include <atomic>

namespace platform {

namespace {

// A handler reaches only what is global; it may run on any thread.
std::atomic<bool> g_quitCaught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free flag");

void NoteQuit(int)
{
    g_quitCaught.store(true);
}

bool Ignored(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

} // namespace

QuitSignalCatch::QuitSignalCatch()
{
    g_quitCaught.store(false);
    struct sigaction action {};
    action.sa_handler = &NoteQuit;
    sigemptyset(&action.sa_mask);
    // A read or write another thread is in goes on after the handler; a wait
    // that asks Caught() rests in poll(), which a signal ends all the same.
    action.sa_flags = SA_RESTART;
    for (Replaced& entry : m_signals) {
        struct sigaction current {};
        if (sigaction(entry.signal, nullptr, &current) != 0 || Ignored(current))
            continue;
        entry.replaced = sigaction(entry.signal, &action, &entry.previous) == 0;
    }
}

QuitSignalCatch::~QuitSignalCatch()
{
    for (const Replaced& entry : m_signals) {
        if (entry.replaced)
            sigaction(entry.signal, &entry.previous, nullptr);
    }
}

bool QuitSignalCatch::Caught() const
{
    return g_quitCaught.load();
}

} // namespace platform
