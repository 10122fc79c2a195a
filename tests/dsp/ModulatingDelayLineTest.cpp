/*
 * Checks a fractional delay line whose read point is a base delay plus modulation times depth,
 * both in milliseconds. Set-up gives the rate first, which creates the buffer, then the targets,
 * which take effect at once through a snap or gradually through ramps that advance with each
 * processed sample. The tests measure where impulses come out, how ramps end, and that extreme
 * positions still read valid samples. The later ones compare shortcuts (paired processing, partial
 * clearing, silent advance) with plain processing.
 */
#include "dsp/ModulatingDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Returns a line already at its requested delay and depth. Without the snap the setters would only
// have moved the targets, and the first samples would be read at other positions.
ModulatingDelayLine makeLine (float sampleRate, float delayMs, float depthMs)
{
    ModulatingDelayLine line;
    line.setSampleRate (sampleRate);
    line.setDelay (delayMs);
    line.setDepth (depthMs);
    line.snapToTargets();
    return line;
}

// Element n is the output n samples after the impulse. The line is not cleared first, so audio
// still within reach of the read point would show up in the result.
std::vector<double> impulseResponse (ModulatingDelayLine& line, float modulation, int length)
{
    std::vector<double> out ((size_t) length);

    for (int n = 0; n < length; ++n)
    {
        double x = n == 0 ? 1.0 : 0.0;
        line.process (x, modulation);
        out[(size_t) n] = x;
    }

    return out;
}
}

TEST (ModulatingDelayLine, BufferAndRampLengthsFollowTheRateClass)
{
    // The buffer is 0.61 s long, for example 48000 x 0.61 = 29280, which leaves room beyond the
    // 600 ms that the largest delay and depth add up to. The ramps double from one rate class to
    // the next, and the depth ramp is a sixteenth of the delay ramp.
    struct Case { float rate; int buffer, delayRamp, depthRamp; };

    for (const Case c : { Case { 32000.0f, 19520, 16384, 1024 },
                          Case { 44100.0f, 26901, 32768, 2048 },
                          Case { 48000.0f, 29280, 32768, 2048 },
                          Case { 96000.0f, 58560, 65536, 4096 },
                          Case { 192000.0f, 117120, 131072, 8192 } })
    {
        ModulatingDelayLine line;
        line.setSampleRate (c.rate);
        EXPECT_EQ (line.getBufferLength(), c.buffer) << c.rate;
        EXPECT_EQ (line.getDelayRampLength(), c.delayRamp) << c.rate;
        EXPECT_EQ (line.getDepthRampLength(), c.depthRamp) << c.rate;
    }
}

TEST (ModulatingDelayLine, SevenMillisecondsSplitsAnImpulseBetweenTwoSamples)
{
    // 7 ms at 44100 Hz is 308.7 samples: the impulse comes out 308 and 309 samples later, weighted
    // 0.3 and 0.7 (up to the single-precision read position), whatever the modulation when depth is 0.
    auto line = makeLine (44100.0f, 7.0f, 0.0f);

    // The same line serves all three passes: after 400 samples the previous impulse lies beyond
    // the 309 samples a read reaches back.
    for (float modulation : { 0.0f, 0.5f, 1.0f })
    {
        line.snapToTargets();
        const auto out = impulseResponse (line, modulation, 400);

        for (int n = 0; n < 400; ++n)
        {
            const double expected = n == 308 ? 0.3 : n == 309 ? 0.7 : 0.0;
            // Near the end of a 26901-sample buffer, single-precision positions are 1/512 of a
            // sample apart, so the weights can be off by up to about 0.001.
            EXPECT_NEAR (out[(size_t) n], expected, 0.002) << n;
        }

        EXPECT_NEAR (out[308] + out[309], 1.0, 0.002);
    }
}

TEST (ModulatingDelayLine, ModulationAddsDepthToTheBaseDelay)
{
    auto line = makeLine (48000.0f, 7.0f, 2.0f);   // 7 ms + 2 ms at full modulation: 432 samples
    const auto out = impulseResponse (line, 1.0f, 500);
    EXPECT_NEAR (out[432], 1.0, 1e-4);
}

TEST (ModulatingDelayLine, ZeroDelayReturnsTheInput)
{
    auto line = makeLine (44100.0f, 0.0f, 0.0f);

    for (double x : { 0.5, -0.25, 1.0 })
    {
        double y = x;
        line.process (y, 0.3f);
        // Exact equality holds only if the input is written before the read and no neighbouring
        // sample is mixed in.
        EXPECT_EQ (y, x);
    }
}

TEST (ModulatingDelayLine, TargetsAreClampedFromAboveOnly)
{
    ModulatingDelayLine line;
    line.setDelay (700.0f);
    line.setDepth (150.0f);
    EXPECT_EQ (line.getTargetDelayMs(), 500.0f);
    EXPECT_EQ (line.getTargetDepthMs(), 100.0f);

    // Negative targets are stored as given, so it falls to the read position to stay inside the
    // buffer.
    line.setDelay (-3.0f);
    line.setDepth (-1.0f);
    EXPECT_EQ (line.getTargetDelayMs(), -3.0f);
    EXPECT_EQ (line.getTargetDepthMs(), -1.0f);
}

TEST (ModulatingDelayLine, RampsLastTheirLengthAndLandExactlyOnTarget)
{
    auto line = makeLine (44100.0f, 7.0f, 1.0f);
    line.setDelay (7.3f);   // 0.3 / 32768 does not add up exactly in single precision
    line.setDepth (3.7f);
    line.startDelayRamp();
    line.startDepthRamp();

    const auto run = [&line] (int samples) {
        for (int n = 0; n < samples; ++n)
        {
            double x = 0.0;
            line.process (x, 0.5f);
        }
    };

    // The depth ramp takes 2048 samples and the delay ramp 32768 at this rate. Each is checked one
    // sample before its end and at its end, so a ramp that is one step short or long fails.
    run (2047);
    EXPECT_NE (line.getCurrentDepthMs(), 3.7f);
    run (1);
    EXPECT_EQ (line.getCurrentDepthMs(), 3.7f);
    run (32767 - 2048);
    EXPECT_NE (line.getCurrentDelayMs(), 7.3f);
    run (1);

    // Exact equality needs the last step to set the target itself; a sum of rounded steps would
    // end slightly off.
    EXPECT_EQ (line.getCurrentDelayMs(), 7.3f);
    EXPECT_EQ (line.getCurrentDepthMs(), 3.7f);
}

TEST (ModulatingDelayLine, DelaysOutsideTheBufferStillReadInsideIt)
{
    // Negative delays, delays longer than the buffer, modulation far outside 0 ... 1, and a position that
    // rounds onto the buffer length: every read must stay inside the buffer and give a finite output.
    struct Case { float delayMs, depthMs, modulation; };

    for (const Case c : { Case { -5.0f, 0.0f, 0.0f }, Case { 0.0f, 100.0f, 9.0f }, Case { 500.0f, 100.0f, 2.0f },
                          Case { 7.0f, 100.0f, -40.0f }, Case { 0.0f, 1.0e-9f, 1.0f }, Case { 1.0e-7f, 0.0f, 0.0f },
                          Case { 0.0f, 100.0f, 1.0e30f }, Case { 0.0f, 100.0f, NAN } })
    {
        auto line = makeLine (44100.0f, c.delayMs, c.depthMs);

        // 60000 samples take the write position round the 26901-sample buffer more than twice, so
        // each case also meets the wrap.
        for (int n = 0; n < 60000; ++n)
        {
            double x = std::sin (0.001 * n);
            line.process (x, c.modulation);
            ASSERT_TRUE (std::isfinite (x)) << c.delayMs << " " << c.depthMs << " " << c.modulation;
            // Interpolating between two samples within -1 to 1 cannot exceed 1, so a larger value
            // would mean weights outside 0 to 1 or a read of foreign memory.
            ASSERT_LE (std::abs (x), 1.0 + 1e-12);
        }
    }
}

TEST (ModulatingDelayLine, PositionRoundingOntoTheBufferLengthReadsTheNewestSample)
{
    // A delay of a tiny fraction of a sample wraps to exactly bufferLength in single precision.
    auto line = makeLine (44100.0f, 1.0e-9f, 0.0f);
    double x = 0.75;
    line.process (x, 0.0f);
    EXPECT_EQ (x, 0.75);
}

TEST (ModulatingDelayLine, SilentWithoutABuffer)
{
    // No sample rate is set, so there is no buffer; the output must then be zero and not the dry
    // input.
    ModulatingDelayLine line;
    double x = 1.0;
    line.process (x, 0.5f);
    EXPECT_EQ (x, 0.0);
}

TEST (ModulatingDelayLine, LinesInStepGiveTheSameNumbersAsAlone)
{
    auto a = makeLine (48000.0f, 7.0f, 2.0f), b = makeLine (48000.0f, 7.0f, 2.0f);
    auto aloneA = makeLine (48000.0f, 7.0f, 2.0f), aloneB = makeLine (48000.0f, 7.0f, 2.0f);
    ASSERT_TRUE (a.sweepsInStepWith (b));

    // All four lines get the same new ramp, so the pair stays in step. The ramp takes 2048 of the
    // 5000 samples, which covers both the moving and the settled depth.
    for (auto* line : { &a, &b, &aloneA, &aloneB })
    {
        line->setDepth (6.0f);
        line->startDepthRamp();
    }

    for (int n = 0; n < 5000; ++n)
    {
        const float m = 0.5f + 0.5f * std::sin (0.003f * (float) n);
        // The two channels carry different signals, so swapped or mixed channels would show.
        StereoSample pair { std::sin (0.01 * n), std::cos (0.013 * n) };
        double l = pair[0], r = pair[1];
        ModulatingDelayLine::processInStep (a, b, pair, m);
        aloneA.process (l, m);
        aloneB.process (r, m);
        ASSERT_EQ (pair[0], l) << n;
        ASSERT_EQ (pair[1], r) << n;
    }

    EXPECT_TRUE (a.sweepsInStepWith (b));
    double x = 0.0;
    // A single sample processed by one line alone moves it ahead of the other, which must end the
    // match.
    a.process (x, 0.0f);
    EXPECT_FALSE (a.sweepsInStepWith (b));
}

TEST (ModulatingDelayLine, SampleRateChangeStartsFromAnEmptyBuffer)
{
    auto line = makeLine (44100.0f, 1.0f, 0.0f);
    // At 1 ms the impulse needs about 44 samples to come out, so after 10 it is still waiting in
    // the buffer when the rate changes.
    impulseResponse (line, 0.0f, 10);
    line.setSampleRate (48000.0f);
    line.snapToTargets();

    for (int n = 0; n < 200; ++n)
    {
        double x = 0.0;
        line.process (x, 0.0f);
        ASSERT_EQ (x, 0.0);
    }
}

// A reset zeroes only the part of the buffer a read can reach, and more whenever a longer delay is
// asked for: whatever the line held before, nothing of it is ever heard after the reset.
TEST (ModulatingDelayLine, NothingFromBeforeAResetIsHeardWhateverDelayComesLater)
{
    // 30000 samples overfill the 29280-sample buffer, so old audio lies everywhere; 1000 samples
    // leave the part beyond them unwritten.
    struct Case { const char* name; float delayAfter, depthAfter; int resetAfter; };

    for (const auto& c : { Case { "depth raised to its limit", 7.0f, 100.0f, 30000 },
                           Case { "delay raised to its limit", 500.0f, 0.0f, 30000 },
                           Case { "a negative delay reads ahead", -5.0f, 0.0f, 30000 },
                           Case { "reset before the writes wrapped", 500.0f, 100.0f, 1000 } })
    {
        SCOPED_TRACE (c.name);
        auto line = makeLine (48000.0f, 7.0f, 2.0f);

        for (int n = 0; n < c.resetAfter; ++n)   // loud audio everywhere the writes reach
        {
            double x = 1.0;
            line.process (x, 0.5f);
        }

        line.clear();
        // The snap comes before the new targets, so the ramps set out from 7 and 2 ms, and the
        // reach grows after the clear. Snapping later would jump straight to the new delay and
        // leave the ramps untested.
        line.snapToTargets();
        line.setDelay (c.delayAfter);
        line.setDepth (c.depthAfter);
        line.startDelayRamp();
        line.startDepthRamp();

        // 40000 samples outlast the 32768-sample delay ramp, so the longest requested delay is
        // reached and read. Full modulation makes the whole depth count.
        for (int n = 0; n < 40000; ++n)
        {
            double x = 0.0;
            line.process (x, 1.0f);
            ASSERT_EQ (x, 0.0) << n;
        }
    }
}

// At rest a line moves on without reading: its ramps and write position end where processing zeros
// would leave them, and it holds only zeros where a read can reach.
TEST (ModulatingDelayLine, AdvancingSilentlyMovesAsProcessingZerosDoes)
{
    auto processed = makeLine (48000.0f, 7.0f, 2.0f);
    auto advanced = makeLine (48000.0f, 7.0f, 2.0f);

    // Both lines start from the same audio, with both ramps under way, so they can differ only in
    // how the next 40000 samples are passed.
    for (auto* line : { &processed, &advanced })
    {
        for (int n = 0; n < 1000; ++n)
        {
            double x = 0.5;
            line->process (x, 0.3f);
        }

        line->setDelay (9.0f);
        line->setDepth (5.0f);
        line->startDelayRamp();
        line->startDepthRamp();
    }

    for (int n = 0; n < 40000; ++n)
    {
        double x = 0.0;
        processed.process (x, 0.3f);
    }
    // One call must finish both ramps and take the write position past the end of the buffer, just
    // as 40000 single steps do.
    advanced.advanceSilently (40000);

    EXPECT_EQ (advanced.getCurrentDelayMs(), processed.getCurrentDelayMs());
    EXPECT_EQ (advanced.getCurrentDepthMs(), processed.getCurrentDepthMs());
    EXPECT_TRUE (advanced.sweepsInStepWith (processed));
    // 17 ms covers more than the 9 + 5 = 14 ms that a read can reach at full modulation.
    EXPECT_TRUE (advanced.holdsOnlyQuietWithin (17.0f, 1.0e-300));

    double a = 0.25, b = 0.25;
    advanced.process (a, 0.7f);
    processed.process (b, 0.7f);
    // This read lies 9 + 0.7 x 5 = 12.5 ms back, 600 samples, so earlier audio left there by the
    // silent advance would make the outputs differ.
    EXPECT_EQ (a, b);
}
