#include "plugin/DetachableTimer.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

// A processor's held-step announcer is a detached timer that deletes itself at its next tick on
// the message thread. Where no message loop runs again, that tick never comes: each one is a leak.

namespace
{
    /** Destroys the processor on a thread of its own, as a host or the renderer's workers do. */
    void destroyOnAnotherThread (std::unique_ptr<VireldoTZ7351AudioProcessor> processor)
    {
        std::thread ([&processor] { processor.reset(); }).join();
    }
}

TEST (DetachableTimer, OneDetachedAwayFromTheMessageThreadGoesAtItsNextTick)
{
    const int before = DetachableTimer::numAlive();
    auto processor = std::make_unique<VireldoTZ7351AudioProcessor>();
    EXPECT_EQ (DetachableTimer::numAlive(), before + 1);

    destroyOnAnotherThread (std::move (processor));
    EXPECT_TRUE (MessagePump::pumpUntil ([&] { return DetachableTimer::numAlive() == before; }));
}

#if GTEST_HAS_DEATH_TEST
// These shut the framework down, so each runs in a child process of its own (a death test), whose
// exit status is the number of timers still alive.
TEST (DetachableTimer, NoneOutlivesTheFramework)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // A plug-in's last instance: destroyed on a host's thread while its message thread still runs,
    // which then stops for good before the tick; the framework shuts down after.
    EXPECT_EXIT ({
        destroyOnAnotherThread (std::make_unique<VireldoTZ7351AudioProcessor>());
        juce::shutdownJuce_GUI();
        std::exit (DetachableTimer::numAlive());
    }, testing::ExitedWithCode (0), "");

    // A processor outliving the framework: with no message manager nothing could ever delete it.
    EXPECT_EXIT ({
        auto processor = std::make_unique<VireldoTZ7351AudioProcessor>();
        juce::shutdownJuce_GUI();
        destroyOnAnotherThread (std::move (processor));
        std::exit (DetachableTimer::numAlive());
    }, testing::ExitedWithCode (0), "");
}
#endif
