#include "core/WorkerQueue.h"

#include <algorithm>
#include <cstdlib>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

int DefaultWorkerThreads()
{
    // A machine shared with other work (a fuzz run on one core a target) may ask for fewer.
    if (const char* asked = std::getenv("TOLVARA_WORKER_THREADS"))
        if (const int count = std::atoi(asked); count >= 1)
            return std::min(count, 4);
    // The cores this process may run on, which a pinned process has fewer of than the machine.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

void LowerThreadPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}
