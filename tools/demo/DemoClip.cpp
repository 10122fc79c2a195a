#include "DemoClip.h"

#include <cmath>
#include <vector>

namespace DemoClip
{
namespace
{
    double midiToHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

    /** A plucked string: a noise burst circulating in a loop one period long, averaged (the string's
        losses) and damped a little on every pass. */
    void addPluck (juce::AudioBuffer<float>& clip, double sampleRate, int onset, double hz, float gain, juce::Random& noise)
    {
        const int period = juce::jmax (2, (int) std::lround (sampleRate / hz));
        std::vector<float> loop ((size_t) period);
        for (auto& s : loop)
            s = noise.nextFloat() * 2.0f - 1.0f;

        // The pluck position: a little smoothing of the burst gives a rounder, clean-guitar tone.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 1; i < period; ++i)
                loop[(size_t) i] = 0.5f * (loop[(size_t) i] + loop[(size_t) i - 1]);

        constexpr float damping = 0.996f;
        const int length = juce::jmin (clip.getNumSamples() - onset, (int) (sampleRate * 3.0));
        auto* out = clip.getWritePointer (0);

        for (int k = 0, index = 0; k < length; ++k)
        {
            const int next = index + 1 < period ? index + 1 : 0;
            const float value = loop[(size_t) index];
            loop[(size_t) index] = damping * 0.5f * (value + loop[(size_t) next]);
            index = next;

            // A short fade at the end keeps the last note from clicking off.
            const float tail = juce::jmin (1.0f, (float) (length - k) / (float) (sampleRate * 0.05));
            out[onset + k] += gain * value * tail;
        }
    }

    /** A soft bass note: a sine with a little second harmonic and a slow decay. */
    void addBass (juce::AudioBuffer<float>& clip, double sampleRate, int onset, int length, double hz)
    {
        auto* out = clip.getWritePointer (0);
        length = juce::jmin (length, clip.getNumSamples() - onset);

        for (int k = 0; k < length; ++k)
        {
            const double t = k / sampleRate;
            const double envelope = (1.0 - std::exp (-200.0 * t)) * std::exp (-1.2 * t)
                                  * juce::jmin (1.0, (length - k) / (sampleRate * 0.03));
            const double phase = juce::MathConstants<double>::twoPi * hz * t;
            out[onset + k] += (float) (0.22 * envelope * (std::sin (phase) + 0.25 * std::sin (2.0 * phase)));
        }
    }
}

juce::AudioBuffer<float> make (double sampleRate)
{
    const double beatSeconds = 60.0 / tempoBpm;
    const int barLength = (int) std::lround (4.0 * beatSeconds * sampleRate);
    const int eighth = barLength / 8;

    // One extra bar for the last chord to ring out.
    juce::AudioBuffer<float> clip (1, barLength * (bars + 1));
    clip.clear();

    // Chord tones as MIDI notes, played up and down in eighths; then the bass root.
    const int chords[bars][5] {
        { 57, 64, 67, 72, 76 },   // Am7
        { 53, 60, 64, 69, 72 },   // Fmaj7
        { 48, 55, 59, 64, 67 },   // Cmaj7
        { 55, 59, 62, 64, 71 },   // G6
    };
    const int bassRoots[bars] { 45, 41, 36, 43 };
    const int pattern[8] { 0, 2, 3, 4, 3, 2, 1, 2 };

    juce::Random noise (7351);

    for (int bar = 0; bar < bars; ++bar)
    {
        const int barStart = bar * barLength;
        addBass (clip, sampleRate, barStart, barLength, midiToHz (bassRoots[bar]));

        for (int step = 0; step < 8; ++step)
        {
            // A player's accent on the beats.
            const float gain = step % 2 == 0 ? 0.30f : 0.22f;
            addPluck (clip, sampleRate, barStart + step * eighth, midiToHz (chords[bar][pattern[step]]), gain, noise);
        }
    }

    // The last chord, struck once and left to ring.
    for (int i = 0; i < 5; ++i)
        addPluck (clip, sampleRate, bars * barLength + i * (int) (0.02 * sampleRate), midiToHz (chords[0][i]), 0.2f, noise);

    addBass (clip, sampleRate, bars * barLength, barLength, midiToHz (bassRoots[0]));

    // Headroom for the chorus: peaks at about -6 dBFS.
    const float peak = clip.getMagnitude (0, 0, clip.getNumSamples());
    if (peak > 0.0f)
        clip.applyGain (0.5f / peak);

    return clip;
}
}
