#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>

/** A message-thread timer that calls a function now and then, for an owner that a host may delete
    from any thread.

    A timer callback that is already running cannot be stopped from outside (the framework runs it
    without its lock), so an owner that stopped its own timer and went away could still be in use.
    Here the timer lives apart from its owner: the owner's Connection detaches it, waiting for a
    call in progress to end, and the timer then deletes itself on the message thread, where its
    callbacks run, at its next tick (at once when detached on the message thread). */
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

private:
    DetachableTimer (int intervalMs, std::function<void()> callbackFunction)
        : callback (std::move (callbackFunction))
    {
        startTimer (intervalMs);
    }

    ~DetachableTimer() override = default;

    void detach()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            callback = nullptr;
        }

        // No callback can be running on the message thread while it runs this.
        if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
            if (messageManager->isThisTheMessageThread())
                delete this;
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

        delete this;   // detached: nothing will call it again
    }

    std::mutex mutex;
    std::function<void()> callback;
};
