/*
 * Puts a SIGHUP handler in place for the life of an object. The handler looks up what SIGTERM does
 * when the hang-up arrives, not at construction, so a SIGTERM handler installed later is still
 * found.
 */
#include "platform/HangUpAsQuit.h"

#include <cerrno>

namespace platform {

namespace {

bool Handled(const struct sigaction& action)
{
    // With SA_SIGINFO the handler is in sa_sigaction, so the flag is tested before sa_handler is
    // compared.
    return (action.sa_flags & SA_SIGINFO) != 0 || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

void TakeAsTermination(int)
{
    // The interrupted code may be about to read errno, which the calls below can change.
    const int savedErrno = errno;
    struct sigaction termination {};
    if (sigaction(SIGTERM, nullptr, &termination) == 0 && Handled(termination)) {
        raise(SIGTERM);
    } else {
        // Delivered once this handler returns, with the default action.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGHUP, &byDefault, nullptr);
        raise(SIGHUP);
    }
    errno = savedErrno;
}

} // namespace

HangUpAsQuit::HangUpAsQuit()
{
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0)
        return;
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = &TakeAsTermination;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets restartable system calls resume after the handler instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    m_replaced = sigaction(SIGHUP, &action, &m_previous) == 0;
}

HangUpAsQuit::~HangUpAsQuit()
{
    if (m_replaced)
        sigaction(SIGHUP, &m_previous, nullptr);
}

} // namespace platform
