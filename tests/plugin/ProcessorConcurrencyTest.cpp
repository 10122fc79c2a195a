#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    /** The host's audio thread: stereo blocks of 256 samples for as long as keepGoing (block number)
        says, with whatever automation (block number) the host sends after each block. */
    template <typename KeepGoing, typename Automation>
    std::thread startAudioThread (VireldoTZ7351AudioProcessor& processor, KeepGoing keepGoing, Automation automation)
    {
        return std::thread ([&processor, keepGoing, automation]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            const auto signal = testSignal (256, 48000.0);

            for (int block = 0; keepGoing (block); ++block)
            {
                buffer.copyFrom (0, 0, signal.data(), 256);
                buffer.copyFrom (1, 0, signal.data(), 256);
                processor.processBlock (buffer, midi);
                automation (block);
            }
        });
    }
}

// One thread plays the host's audio thread, another the message thread and automation: parameter
// writes (the chorus type among them), model switches, program and channel changes, and the
// editor's polling. Run under ThreadSanitizer this proves the hand-over between them race-free.
TEST (ProcessorConcurrency, AutomationAndModelSwitchesWhileAudioRuns)
{
    TestProcessor processor;
    processor.configure (2, 2, 48000.0, 256);

    std::atomic<bool> audioDone { false };

    auto audio = startAudioThread (processor, [] (int block) { return block < 1500; }, [&] (int block)
    {
        // Automation arrives on the audio thread too; a type change switches 50 ms of audio later.
        processor.setParameter (ParameterTable::depth, (float) (block % 10) / 10.0f);
        if (block % 97 == 0)
            processor.setParameter (ParameterTable::chorusType, (float) (block % 3) * 0.5f);
        if (block == 1499)
            audioDone = true;
    });

    juce::Random random (7351);
    int iterations = 0;

    while (! audioDone || iterations < 200)
    {
        // Every parameter but the type, which the audio thread's automation and the program
        // changes write: each write postpones a switch, and switches are part of what runs here.
        int index = random.nextInt (ParameterTable::count - 1);
        if (index >= ParameterTable::chorusType)
            ++index;
        processor.setParameter (index, random.nextFloat());
        processor.getParameterText (index);
        processor.getParameter (index);

        // A handful of program and channel changes, counted in iterations rather than time: each
        // writes the type as well, and where this loop runs much faster than the audio (Windows)
        // a steady stream of them would undo every type change the automation makes.
        const bool early = iterations < 200;
        if (early && iterations % 50 == 0)
            processor.setCurrentProgram (random.nextInt (12));
        if (early && iterations % 33 == 0)
        {
            processor.setActiveChannel (random.nextInt (2));
            processor.copyChannel (0, 1);
        }

        processor.presetChanged.exchange (false);
        processor.parametersChanged.exchange (false);
        processor.channelChanged.exchange (false);

        ++iterations;
        if (iterations > 200000)
            break;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    audio.join();
    EXPECT_GT (processor.getNumModelSwitches(), 0);
}

// Hosts save and restore state from threads of their own while the editor names programs and
// changes preset paths on the message thread; the audio keeps running through all of it.
TEST (ProcessorConcurrency, StateSavedAndRestoredWhilePresetPathsChange)
{
    TestProcessor processor;
    processor.configure (2, 2, 48000.0, 256);

    std::atomic<bool> done { false };
    auto audio = startAudioThread (processor, [&done] (int) { return ! done.load(); }, [] (int) {});

    std::thread host ([&]
    {
        juce::MemoryBlock state, program;
        for (int round = 0; round < 60; ++round)
        {
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
            processor.getCurrentProgramStateInformation (program);
            processor.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
        }
    });

    for (int round = 0; round < 600; ++round)
    {
        processor.setActivePresetPath ("Bank " + juce::String (round % 7) + "\\Preset " + juce::String (round) + ".tzpr");
        for (int index = 0; index < processor.getNumPrograms(); ++index)
            processor.getProgramName (index);
        processor.getActivePresetPath();
        processor.getPresetPath (round % 2);
        if (round % 40 == 0)
            processor.setActiveChannel (round % 80 == 0 ? 1 : 0);
        std::this_thread::yield();
    }

    host.join();
    done = true;
    audio.join();

    // Whatever interleaving happened, what is left is a whole state that reads back to itself.
    juce::MemoryBlock state, again;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    processor.getStateInformation (again);
    EXPECT_EQ (again, state);
}

// A host may delete an instance from a thread of its own while the message thread is telling the
// host about the steps held for values it wrote between two steps. The instance must not go while
// that announcement still reads it (ThreadSanitizer, or AddressSanitizer, reports a use after free).
TEST (ProcessorConcurrency, AnInstanceDeletedFromAnotherThreadOutlivesAnAnnouncementInProgress)
{
    // A host that takes its time over each value it is told, so the announcement is long.
    struct SlowHost final : juce::AudioProcessorListener
    {
        std::atomic<int> valuesTold { 0 };

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            ++valuesTold;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } host;

    constexpr int rounds = 12;
    std::atomic<int> deletedWhileTelling { 0 };
    std::atomic<bool> done { false };

    std::thread hostThread ([&]
    {
        for (int round = 0; round < rounds; ++round)
        {
            auto processor = std::make_unique<VireldoTZ7351AudioProcessor>();
            processor->addListener (&host);

            // Four values between steps: each is announced, one by one.
            const int before = host.valuesTold.load();
            processor->setParameter (ParameterTable::onBypass, 0.25f);
            processor->setParameter (ParameterTable::stereo, 0.6f);
            processor->setParameter (ParameterTable::sync, 0.01f);
            processor->setParameter (ParameterTable::rateSync, 0.52f);

            const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
            while (host.valuesTold.load() == before && juce::Time::getMillisecondCounterHiRes() < deadline)
                std::this_thread::yield();

            // The first value has been told and the host is still busy with it: delete now.
            if (host.valuesTold.load() - before < 4)
                ++deletedWhileTelling;

            processor.reset();
        }

        done = true;
    });

    EXPECT_TRUE (MessagePump::pumpUntil ([&] { return done.load(); }, 60000));
    hostThread.join();
    EXPECT_GT (deletedWhileTelling.load(), 0);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
