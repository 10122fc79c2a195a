// The LV2 on a board without a display (a pedalboard unit, a headless single-board computer): the built
// binary instantiates and plays through the bare LV2 interface in a process with no X display that links
// no X11 library, and it loads none. JUCE opens libX11 only when a window is made, so the DSP side must
// never reach for it. Built for every processor the product is built for (under the emulator when cross).

#include "host/RawLv2Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
    bool processHasLoaded (const std::string& libraryName)
    {
        std::ifstream maps ("/proc/self/maps");
        std::string line;

        while (std::getline (maps, line))
            if (line.find (libraryName) != std::string::npos)
                return true;

        return false;
    }
}

TEST (Lv2WithoutDisplay, InstantiatesAndPlaysWithoutLoadingX11)
{
    ::unsetenv ("DISPLAY");
    ::unsetenv ("WAYLAND_DISPLAY");
    ASSERT_FALSE (processHasLoaded ("libX11"));

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    RawLv2Instance instance (juce::File (VIRELDO_LV2_BUNDLE), VIRELDO_LV2_URI, sampleRate, blockSize);
    ASSERT_TRUE (instance.isValid()) << instance.error();

    instance.connectAll();
    instance.activate();

    // A second of two partials; the default program mixes the chorus in, so the output must differ.
    const int length = (int) sampleRate;
    juce::AudioBuffer<float> input (2, length);
    for (int n = 0; n < length; ++n)
    {
        const double t = n / sampleRate;
        input.setSample (0, n, (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)));
        input.setSample (1, n, (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 331.0 * t)));
    }

    double outputEnergy = 0.0, largestDifference = 0.0;
    for (int start = 0; start < length; start += blockSize)
    {
        instance.run (input, start, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < blockSize && start + n < length; ++n)
            {
                const double out = instance.output (channel)[n];
                ASSERT_TRUE (std::isfinite (out)) << "channel " << channel << ", sample " << start + n;
                outputEnergy += out * out;
                largestDifference = std::max (largestDifference, std::abs (out - input.getSample (channel, start + n)));
            }
    }

    instance.deactivate();

    EXPECT_GT (std::sqrt (outputEnergy / (2.0 * length)), 0.05);   // the partials' RMS is 0.21
    EXPECT_GT (largestDifference, 0.01);                             // the chorus is heard
    EXPECT_FALSE (processHasLoaded ("libX11"));
}
