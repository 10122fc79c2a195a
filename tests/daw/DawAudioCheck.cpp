// daw-audio-check: the audio side of the DAW session test. It writes the known signal that replaces
// a recorded take, and judges the DAW's exports against each other and against offline renders.
//
//   daw-audio-check signal   <rate> <length> <preroll> <period> <folder>
//       left.wav and right.wav (the take), dry.wav (the track's signal) and played-<k>.wav (the
//       same after <preroll> + k x <period> samples of silence: what the plug-in hears from its
//       reset in an export, k = 0 .. 8)
//   daw-audio-check complete <file.wav> <rate> <length>    a whole 32-bit float stereo export
//   daw-audio-check same     <a.wav> <b.wav> <tolerance>
//   daw-audio-check differs  <a.wav> <b.wav> <at-least>
//   daw-audio-check matches  <export.wav> <preroll> <period> <tolerance> <render-0.wav> ...
//       the export equals the offline render of one played-<k>.wav after its silence
//   daw-audio-check switch   <export.wav> <preroll> <period> <step> <delay-ms> <render-0.wav> ...
//       a type step at sample <step>: the export follows the render with the old type until the
//       new model comes in, delay-ms of audio after the step (to within Ardour's periods)
//
// Positions are in samples. Every check prints its figures and exits 1 when it fails.
//
// The pre-roll: before an export Ardour resets the plug-ins and runs its export pre-roll of
// silence through them, in whole periods, after one or more periods of the idle engine (as many as
// fit in its wait for the reset: timing, not settings). So the export is judged against the render
// of played-<k>.wav from its end of silence on, for the k that fits: the LFO has run for exactly
// that long in both.

#include "HostSession.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <tuple>
#include <vector>

namespace
{
    constexpr double leadSeconds = 0.25;   // silence first: the DAW fades the start of a region in
    constexpr double tailSeconds = 0.25;   // and its end out; both fades then act on silence

    /** Far below the first step of a model cross-fade, far above float rounding of equal paths. */
    constexpr float departureThreshold = 1.0e-5f;
    /** What the model change must at least make of a difference (the signal decays by then). */
    constexpr float minimumSwitchDifference = 1.0e-3f;
    constexpr int maxIdlePeriods = 8;   // measured 1 to 4 on a loaded 2-core machine

    int fail (const juce::String& message)
    {
        std::cout << "FAIL: " << message << std::endl;
        return 1;
    }

    int pass (const juce::String& message)
    {
        std::cout << "ok: " << message << std::endl;
        return 0;
    }

    bool read (const juce::String& path, juce::AudioBuffer<float>& audio)
    {
        double rate = 0.0;
        juce::String error;
        if (HostSession::readWav (juce::File (path), audio, rate, error))
            return true;

        std::cout << "FAIL: " << error << std::endl;
        return false;
    }

    struct Difference
    {
        float largest = 0.0f;
        int at = -1;
        int channel = 0;
    };

    /** The largest sample difference over [first, end) of all channels, or at = -1 if the shapes differ. */
    Difference compare (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int first = 0)
    {
        Difference result;
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return result;

        result.at = first;
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            for (int i = first; i < a.getNumSamples(); ++i)
            {
                const auto difference = std::abs (a.getSample (channel, i) - b.getSample (channel, i));
                if (! (difference <= result.largest))   // also catches NaN
                    result = { difference, i, channel };
            }

        return result;
    }

    juce::String shapeOf (const juce::AudioBuffer<float>& audio)
    {
        return juce::String (audio.getNumChannels()) + " x " + juce::String (audio.getNumSamples());
    }

    /** The first sample at or after first where the two differ by more than threshold, or -1. */
    int firstDeparture (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int first, float threshold)
    {
        for (int i = first; i < a.getNumSamples(); ++i)
            for (int channel = 0; channel < a.getNumChannels(); ++channel)
                if (! (std::abs (a.getSample (channel, i) - b.getSample (channel, i)) <= threshold))
                    return i;

        return -1;
    }

    /** The render from sample first on, as long as the export. */
    juce::AudioBuffer<float> alignedRender (const juce::AudioBuffer<float>& render, int first, int length)
    {
        juce::AudioBuffer<float> aligned (render.getNumChannels(), length);
        aligned.clear();
        for (int channel = 0; channel < render.getNumChannels(); ++channel)
            aligned.copyFrom (channel, 0, render, channel, first, juce::jlimit (0, length, render.getNumSamples() - first));
        return aligned;
    }

    /** The number of idle periods before the pre-roll after which the render follows the export
        longest (to the end, for the right one). */
    int idlePeriodsOf (const juce::AudioBuffer<float>& exported, const std::vector<juce::AudioBuffer<float>>& renders, int preroll, int period)
    {
        int best = 0, bestDeparture = -2;
        for (int k = 0; k < (int) renders.size(); ++k)
        {
            auto departure = firstDeparture (exported, alignedRender (renders[(size_t) k], preroll + k * period, exported.getNumSamples()), 0, departureThreshold);
            if (departure < 0)
                departure = exported.getNumSamples();
            if (departure > bestDeparture)
                std::tie (best, bestDeparture) = std::tuple (k, departure);
        }
        return best;
    }

    int writeSignal (double rate, int length, int preroll, int period, const juce::File& folder)
    {
        const int lead = (int) std::lround (rate * leadSeconds);
        const int clipLength = length - lead - (int) std::lround (rate * tailSeconds);
        if (clipLength < (int) rate)
            return fail ("the take is too short for the signal: " + juce::String (length) + " samples");

        const auto clip = HostSession::makeDemoClip (rate, clipLength / rate);
        juce::AudioBuffer<float> dry (2, length);
        dry.clear();
        for (int channel = 0; channel < 2; ++channel)
            dry.copyFrom (channel, lead, clip, channel, 0, juce::jmin (clip.getNumSamples(), clipLength));

        juce::String error;
        folder.createDirectory();
        bool written = HostSession::writeWav (folder.getChildFile ("dry.wav"), dry, rate, error);

        for (int k = 0; k <= maxIdlePeriods && written; ++k)
        {
            const int silence = preroll + k * period;
            juce::AudioBuffer<float> played (2, silence + length);
            played.clear();
            for (int channel = 0; channel < 2; ++channel)
                played.copyFrom (channel, silence, dry, channel, 0, length);
            written = HostSession::writeWav (folder.getChildFile ("played-" + juce::String (k) + ".wav"), played, rate, error);
        }

        const char* names[] { "left.wav", "right.wav" };
        for (int channel = 0; channel < 2 && written; ++channel)
        {
            juce::AudioBuffer<float> mono (dry.getArrayOfWritePointers() + channel, 1, length);
            written = HostSession::writeWav (folder.getChildFile (names[channel]), mono, rate, error);
        }

        return written ? pass ("signal of " + juce::String (length) + " samples in " + folder.getFullPathName())
                       : fail (error);
    }

    int checkComplete (const juce::String& path, double rate, int length)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (juce::File (path).createInputStream().release(), true));
        if (reader == nullptr)
            return fail ("not a readable WAV: " + path);

        const auto description = juce::String (reader->numChannels) + " channels, " + juce::String (reader->bitsPerSample)
                               + (reader->usesFloatingPointData ? "-bit float, " : "-bit integer, ")
                               + juce::String (reader->sampleRate) + " Hz, " + juce::String (reader->lengthInSamples) + " samples";

        if (reader->numChannels != 2 || reader->bitsPerSample != 32 || ! reader->usesFloatingPointData
            || reader->sampleRate != rate || reader->lengthInSamples != length)
            return fail (path + ": " + description + "; expected a 32-bit float stereo file of " + juce::String (length) + " samples");

        return pass (path + ": " + description);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto command = args[0];

    if (command == "signal" && args.size() == 6)
        return writeSignal (args[1].getDoubleValue(), args[2].getIntValue(), args[3].getIntValue(), args[4].getIntValue(),
                            juce::File (args[5]));

    if (command == "complete" && args.size() == 4)
        return checkComplete (args[1], args[2].getDoubleValue(), args[3].getIntValue());

    if ((command == "same" || command == "differs") && args.size() == 4)
    {
        juce::AudioBuffer<float> a, b;
        if (! read (args[1], a) || ! read (args[2], b))
            return 1;

        const auto limit = args[3].getFloatValue();
        const auto difference = compare (a, b);
        const auto what = args[1] + " and " + args[2];
        if (difference.at < 0)
            return fail (what + " differ in shape: " + shapeOf (a) + " and " + shapeOf (b));

        const auto figures = "largest difference " + juce::String (difference.largest, 9) + " (channel "
                           + juce::String (difference.channel) + ", sample " + juce::String (difference.at) + ")";

        if (command == "same")
            return difference.largest <= limit ? pass (what + ": " + figures)
                                               : fail (what + ": " + figures + " above " + juce::String (limit, 9));

        return difference.largest >= limit ? pass (what + " differ: " + figures)
                                           : fail (what + " do not differ by " + juce::String (limit, 9) + ": " + figures);
    }

    if ((command == "matches" && args.size() > 5) || (command == "switch" && args.size() > 6))
    {
        juce::AudioBuffer<float> exported;
        double rate = 0.0;
        juce::String error;
        if (! HostSession::readWav (juce::File (args[1]), exported, rate, error))
            return fail (error);

        const int firstRender = command == "matches" ? 5 : 6;
        std::vector<juce::AudioBuffer<float>> renders ((size_t) (args.size() - firstRender));
        for (int k = 0; k < (int) renders.size(); ++k)
        {
            if (! read (args[firstRender + k], renders[(size_t) k]))
                return 1;
            if (renders[(size_t) k].getNumChannels() != exported.getNumChannels())
                return fail ("the export and the render differ in shape: " + shapeOf (exported) + " and " + shapeOf (renders[(size_t) k]));
        }

        const int preroll = args[2].getIntValue();
        const int period = args[3].getIntValue();
        const int idle = idlePeriodsOf (exported, renders, preroll, period);
        const auto aligned = alignedRender (renders[(size_t) idle], preroll + idle * period, exported.getNumSamples());
        const auto alignment = "after " + juce::String (preroll + idle * period) + " samples of pre-roll ("
                             + juce::String (idle) + " idle periods); ";
        std::cout << "@idle-periods " << idle << std::endl;

        if (command == "matches")
        {
            const auto tolerance = args[4].getFloatValue();
            const auto difference = compare (exported, aligned);
            const auto figures = alignment + "largest difference " + juce::String (difference.largest, 9) + " (channel "
                               + juce::String (difference.channel) + ", sample " + juce::String (difference.at) + ")";
            return difference.largest <= tolerance ? pass (args[1] + " equals the offline render " + figures)
                                                   : fail (args[1] + " differs from the offline render " + figures);
        }

        // The export must equal the render with the old type up to the switch, which starts
        // delay-ms of audio after the plug-in hears the step, and leave it for good then. Ardour
        // 7.3 hands automation over at the start of a period, ahead of the automation point
        // (measured: 1921 samples ahead, at 1024 a period), so the switch must come after the
        // point and no later than delay-ms and one period after it.
        const int step = args[4].getIntValue();
        const int expected = step + (int) std::lround (args[5].getDoubleValue() * 0.001 * rate);
        const int departure = firstDeparture (exported, aligned, 0, departureThreshold);
        const auto heard = departure < 0 ? 0.0f : compare (exported, aligned, departure).largest;

        const auto when = departure < 0 ? juce::String ("the new model never comes in after the step")
                                        : "the new model comes in at sample " + juce::String (departure) + ", "
                                              + juce::String ((departure - step) * 1000.0 / rate, 2) + " ms after the step";
        const auto figures = alignment + when + " at " + juce::String (step)
                           + " (expected " + juce::String (step) + " .. " + juce::String (expected + period)
                           + "); largest difference after it " + juce::String (heard, 6);

        if (departure < step || departure > expected + period || heard < minimumSwitchDifference)
            return fail (figures);

        return pass (figures);
    }

    std::cout << "usage: daw-audio-check signal|complete|same|differs|switch ... (see the source)" << std::endl;
    return 2;
}
