#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The demo's music, made here rather than downloaded: four bars of a clean, plucked guitar
    arpeggio (Am7, Fmaj7, Cmaj7, G6 at 100 BPM) over a soft bass, in mono — the kind of part a
    chorus is made for. Plucked strings are Karplus-Strong loops seeded with fixed noise, so the
    clip is the same on every run. */
namespace DemoClip
{
    constexpr double tempoBpm = 100.0;
    constexpr int bars = 4;

    juce::AudioBuffer<float> make (double sampleRate);
}
