#include "platform/Termination.h"

#include <csignal>
#include <initializer_list>

namespace
{
volatile std::sig_atomic_t s_requested = 0;
bool s_announced = false;

extern "C" void OnTerminate(int)
{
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
