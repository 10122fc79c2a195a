#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace Interruption
{
namespace
{
    // Written by the handler and read by the rendering threads: a lock-free atomic is safe for both
    // (a volatile sig_atomic_t would do for the handler, but not across threads).
    std::atomic<int> caught { 0 };
    static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

    void noteSignal (int signalNumber)
    {
        int none = 0;
        caught.compare_exchange_strong (none, signalNumber);

        // Allowed in a handler for its own signal; Windows resets it before the call anyway.
        std::signal (signalNumber, SIG_DFL);
    }

    // Windows has no SIGHUP; its console gives SIGINT for Ctrl-C and SIGBREAK for Ctrl-Break.
    const int caughtSignals[] {
        SIGINT, SIGTERM,
       #ifdef SIGHUP
        SIGHUP,
       #endif
       #ifdef SIGBREAK
        SIGBREAK,
       #endif
    };
}

void catchSignals()
{
    for (const int signalNumber : caughtSignals)
        if (std::signal (signalNumber, noteSignal) == SIG_IGN)
            std::signal (signalNumber, SIG_IGN);
}

int caughtSignal() noexcept
{
    return caught.load();
}
}
