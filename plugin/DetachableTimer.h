#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

/** A message-thread timer that calls a function now and then, for an owner that a host may delete
    from any thread.

    A timer callback that is already running cannot be stopped from outside (the framework runs it
    without its lock), so an owner that stopped its own timer and went away could still be in use.
    Here the timer lives apart from its owner: the owner's Connection detaches it, waiting for a
    call in progress to end, and the timer then deletes itself on the message thread, where its
    callbacks run, at its next tick (at once when detached on the message thread).

    Where no message loop runs again, that tick never comes. With no message manager at all, no
    callback can be running or come, and the timer goes at once. One detached while a message
    manager was still there (a plug-in's last instance, whose message thread stops right after) goes
    when the framework shuts down, once every message loop has ended. */
class DetachableTimer final : private juce::Timer
{
public:
    /** Owns the link to a running timer; destroying it detaches the timer. */
    class Connection
    {
    public:
        Connection (int intervalMs, std::function<void()> callback)
            : timer (new DetachableTimer (intervalMs, std::move (callback))) {}

        ~Connection() { timer->detach(); }

    private:
        DetachableTimer* timer;   // deletes itself once detached

        JUCE_DECLARE_NON_COPYABLE (Connection)
    };

    /** The timers not yet deleted, in the whole program (the tests watch it). */
    static int numAlive() noexcept { return alive.load(); }

private:
    /** The timers detached away from the message thread that wait for their tick. The framework
        deletes this when it shuts down (after the message loops have ended, so no tick can be under
        way), and with it the timers no tick reached. */
    class AwaitingTick final : private juce::DeletedAtShutdown
    {
    public:
        static void add (DetachableTimer* timer)
        {
            const std::lock_guard<std::mutex> lock (listLock);

            if (instance == nullptr)
                instance = new AwaitingTick();

            instance->timers.push_back (timer);
        }

        static void remove (DetachableTimer* timer)
        {
            const std::lock_guard<std::mutex> lock (listLock);

            if (instance != nullptr)
                instance->timers.erase (std::remove (instance->timers.begin(), instance->timers.end(), timer),
                                        instance->timers.end());
        }

    private:
        AwaitingTick() = default;

        ~AwaitingTick() override
        {
            std::vector<DetachableTimer*> left;
            {
                const std::lock_guard<std::mutex> lock (listLock);
                left.swap (timers);
                instance = nullptr;
            }

            for (auto* timer : left)
            {
                timer->stopTimer();
                delete timer;
            }
        }

        static inline std::mutex listLock;
        static inline AwaitingTick* instance = nullptr;
        std::vector<DetachableTimer*> timers;
    };

    DetachableTimer (int intervalMs, std::function<void()> callbackFunction)
        : callback (std::move (callbackFunction))
    {
        ++alive;
        startTimer (intervalMs);
    }

    ~DetachableTimer() override { --alive; }

    void detach()
    {
        // No callback can be running on the message thread while it runs this, and none anywhere
        // without a message manager.
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        {
            delete this;
            return;
        }

        // Listed before it shows as detached, so the tick that finds it detached also finds it there.
        AwaitingTick::add (this);

        const std::lock_guard<std::mutex> lock (mutex);   // waits for a call in progress to end
        callback = nullptr;
    }

    void timerCallback() override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);

            if (callback != nullptr)
            {
                callback();
                return;
            }
        }

        // Detached: nothing will call it again.
        AwaitingTick::remove (this);
        delete this;
    }

    std::mutex mutex;
    std::function<void()> callback;

    static inline std::atomic<int> alive { 0 };
};
