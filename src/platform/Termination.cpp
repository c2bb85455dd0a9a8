#include "platform/Termination.h"

#include <csignal>
#include <initializer_list>

namespace
{
volatile std::sig_atomic_t s_requested = 0;
bool s_announced = false;

// A second signal while the first is being handled ends the program at once, as the
// signal would without us: a program stuck on its way out can still be stopped.
extern "C" void OnTerminate(int signal)
{
    if (s_requested)
    {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    s_requested = 1;
}
} // namespace

namespace platform
{
void CatchTermination()
{
    struct sigaction action
    {
    };
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

bool TerminationRequested()
{
    return s_requested != 0;
}

bool TakeNewTermination()
{
    if (!s_requested || s_announced)
        return false;
    s_announced = true;
    return true;
}

void ResetTermination()
{
    s_requested = 0;
    s_announced = false;
}
} // namespace platform
