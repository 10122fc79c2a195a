#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// One thread plays the host's audio thread, another the message thread and automation: parameter
// writes (the chorus type among them), model switches, program and channel changes, and the
// editor's polling. Run under ThreadSanitizer this proves the hand-over between them race-free.
TEST (ProcessorConcurrency, AutomationAndModelSwitchesWhileAudioRuns)
{
    TestProcessor processor;
    processor.configure (2, 2, 48000.0, 256);

    std::atomic<bool> audioDone { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const auto signal = testSignal (256, 48000.0);

        for (int block = 0; block < 1500; ++block)
        {
            buffer.copyFrom (0, 0, signal.data(), 256);
            buffer.copyFrom (1, 0, signal.data(), 256);
            processor.processBlock (buffer, midi);

            // Automation arrives on the audio thread too.
            processor.setParameter (ParameterTable::depth, (float) (block % 10) / 10.0f);
            if (block % 97 == 0)
                processor.setParameter (ParameterTable::chorusType, (float) (block % 3) * 0.5f);
        }

        audioDone = true;
    });

    juce::Random random (7351);
    double now = 0.0;
    int iterations = 0;

    while (! audioDone || iterations < 200)
    {
        const int index = random.nextInt (ParameterTable::count);
        processor.setParameter (index, random.nextFloat());
        processor.getParameterText (index);
        processor.getParameter (index);

        now += 60.0;
        processor.serviceModelSwitch (now);

        if (iterations % 50 == 0)
            processor.setCurrentProgram (random.nextInt (12));
        if (iterations % 33 == 0)
        {
            processor.setActiveChannel (random.nextInt (2));
            processor.copyChannel (0, 1);
        }

        processor.presetChanged.exchange (false);
        processor.parametersChanged.exchange (false);
        processor.channelChanged.exchange (false);

        ++iterations;
        if (iterations > 2000000)
            break;
        std::this_thread::yield();
    }

    audio.join();
    EXPECT_GT (processor.getNumModelSwitchRequests(), 0);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
