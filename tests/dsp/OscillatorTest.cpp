/*
 * Checks two wavetable oscillators that read several phase-shifted 1024-entry tables from one
 * shared phase. The sample rate and frequency lead to a target increment when update is called.
 * From there snapRate jumps straight to the target, while without it the ticks glide towards it.
 * The tests compare outputs with the tables themselves, so they cover the table shapes, the phase
 * advance and the interpolation separately.
 */
#include "dsp/WavetableTriChorusOsc.h"
#include "dsp/WavetableTriangleOsc.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (WavetableTriangleOsc, BentTriangleTables)
{
    WavetableTriangleOsc osc;
    EXPECT_EQ (osc.getTableValue (0, 0), 0.0f);
    EXPECT_NEAR (osc.getTableValue (0, 512), 1.0f, 1e-6f);
    // A straight triangle would read 0.5 a quarter of the way through; 0.402 shows the bend. The
    // equality below shows that the bend is symmetrical about the peak at 512.
    EXPECT_NEAR (osc.getTableValue (0, 256), 0.402f, 1e-3f);
    EXPECT_EQ (osc.getTableValue (0, 256), osc.getTableValue (0, 768));
    EXPECT_NEAR (osc.getTableValue (1, 0), 1.0f, 1e-6f);
    EXPECT_EQ (osc.getTableValue (1, 512), 0.0f);

    for (int i = 0; i < 1024; ++i)
    {
        // Table 1 is table 0 moved by half a cycle, entry for entry, so the comparison can be
        // exact.
        EXPECT_EQ (osc.getTableValue (1, i), osc.getTableValue (0, (i + 512) % 1024)) << i;
        EXPECT_GE (osc.getTableValue (0, i), 0.0f);
        EXPECT_LE (osc.getTableValue (0, i), 1.0f + 1e-6f);
    }
}

TEST (WavetableTriChorusOsc, ThreePhaseTables)
{
    WavetableTriChorusOsc osc;
    struct Entry { int table, index; float value, tolerance; };

    // The values fit a raised cosine, (1 - cos(2 pi x)) / 2: a third of a cycle from its zero it
    // gives 0.75, where a straight triangle would give 0.667. The zeros of tables 1 and 2 fall at
    // 1024 / 3 = 341.3 and 2048 / 3 = 682.7, between entries, hence the wider tolerance at 341 and
    // 683.
    for (const Entry e : { Entry { 0, 0, 0.0f, 1e-7f }, Entry { 0, 512, 1.0f, 1e-7f }, Entry { 0, 256, 0.5f, 1e-6f },
                           Entry { 1, 0, 0.75f, 1e-6f }, Entry { 2, 0, 0.75f, 1e-6f },
                           Entry { 1, 341, 0.0f, 1e-4f }, Entry { 2, 683, 0.0f, 1e-4f } })
        EXPECT_NEAR (osc.getTableValue (e.table, e.index), e.value, e.tolerance) << e.table << " " << e.index;
}

TEST (Oscillator, SnappedRateRunsAtTheFullIncrementFromTheStart)
{
    WavetableTriangleOsc osc;
    osc.setSampleRate (44100.0f);
    osc.setFrequency (1.0f);
    osc.update();
    osc.snapRate();
    // The increment is counted in table entries per tick: 1024 / 44100 is about 0.0232.
    EXPECT_EQ (osc.getCurrentIncrement(), 1024.0f / 44100.0f);

    // One cycle: the wave starts at 0, peaks half way and wraps back after about 44100 ticks.
    float out = 0.0f, peak = 0.0f;
    int firstWrap = 0;

    for (int n = 1; n <= 45000 && firstWrap == 0; ++n)
    {
        const float before = osc.getPhase();
        osc.tick (out);
        peak = std::max (peak, out);

        // The phase grows on every tick except where it wraps, so a drop marks the end of the
        // cycle. The margin of 50 ticks below leaves room for float rounding accumulated over
        // 44100 additions.
        if (osc.getPhase() < before)
            firstWrap = n;
    }

    EXPECT_NEAR (peak, 1.0f, 1e-4f);
    EXPECT_NEAR (firstWrap, 44100, 50);
}

TEST (Oscillator, FrequencyChangeGlidesWithoutFinalSnap)
{
    WavetableTriChorusOsc osc;
    osc.setSampleRate (44100.0f);
    osc.setFrequency (1.0f);
    osc.update();
    const float target = osc.getTargetIncrement();
    float a, b, c;

    for (int n = 1; n <= 2048; ++n)
    {
        osc.tickTriple (a, b, c);

        if (n == 1024)
        {
            // The glide is linear from 0 over 2048 ticks, so half of the target is reached at tick
            // 1024.
            EXPECT_NEAR (osc.getCurrentIncrement(), target * 0.5f, target * 1e-5f);
        }
    }

    EXPECT_NEAR (osc.getCurrentIncrement(), target, target * 1e-5f);
    const float reached = osc.getCurrentIncrement();

    for (int n = 0; n < 100; ++n)
        osc.tickTriple (a, b, c);

    // Once the glide ends the increment stays exactly where the additions left it. It is not set
    // to the target, which is why the target is compared with a tolerance and this value exactly.
    EXPECT_EQ (osc.getCurrentIncrement(), reached);
}

TEST (Oscillator, FirstTickReadsEntryZeroAndOutputsShareOnePhase)
{
    WavetableTriangleOsc tri;
    WavetableTriChorusOsc three;

    for (OscBaseClass* osc : { (OscBaseClass*) &tri, (OscBaseClass*) &three })
    {
        osc->setSampleRate (48000.0f);
        osc->setFrequency (3.0f);
        osc->update();
        osc->snapRate();
    }

    float m0, m1, t0, t1, t2;
    tri.tickPair (m0, m1);
    three.tickTriple (t0, t1, t2);
    // The outputs are read before the phase advances, so the first tick after start-up yields
    // entry 0 of each table.
    EXPECT_EQ (m0, tri.getTableValue (0, 0));
    EXPECT_EQ (m1, tri.getTableValue (1, 0));
    EXPECT_EQ (t0, three.getTableValue (0, 0));
    EXPECT_EQ (t1, three.getTableValue (1, 0));
    EXPECT_EQ (t2, three.getTableValue (2, 0));
    EXPECT_EQ (three.tick(), 1.0f);
}

TEST (Oscillator, InterpolatesFromTheLastEntryBackToTheFirst)
{
    WavetableTriangleOsc osc;
    osc.setSampleRate (44100.0f);
    // At 30 Hz the increment is about 0.70 entries, less than one, so every cycle has a tick
    // landing between entry 1023 and the wrap. 20000 ticks cover about 13 cycles.
    osc.setFrequency (30.0f);
    osc.update();
    osc.snapRate();
    int checked = 0;

    for (int n = 0; n < 20000; ++n)
    {
        const float phase = osc.getPhase();
        float out;
        osc.tick (out);

        if (phase >= 1023.0f)
        {
            const float frac = phase - 1023.0f;
            // Past the last entry the neighbour is entry 0: a phase of 1023.25 gives 0.75 of entry
            // 1023 plus 0.25 of entry 0.
            EXPECT_EQ (out, (1.0f - frac) * osc.getTableValue (0, 1023) + frac * osc.getTableValue (0, 0));
            ++checked;
        }
    }

    // Without this the test would pass even if no tick had reached the last interval.
    EXPECT_GT (checked, 0);
}

TEST (Oscillator, StandsStillBeforeItHasASampleRate)
{
    WavetableTriangleOsc osc;
    osc.setFrequency (5.0f);
    osc.update();
    float out;

    for (int n = 0; n < 10; ++n)
        osc.tick (out);

    EXPECT_EQ (osc.getPhase(), 0.0f);
}

TEST (Oscillator, AbsurdRatesNeverReadOutsideTheTables)
{
    for (float hz : { 1.0e9f, -30.0f, INFINITY, NAN })
    {
        WavetableTriangleOsc osc;
        osc.setSampleRate (44100.0f);
        osc.setFrequency (hz);
        osc.update();
        osc.snapRate();
        float a = 0.0f, b = 0.0f;

        for (int n = 0; n < 1000; ++n)
        {
            osc.tickPair (a, b);
            // The self-comparisons test for NaN: the output may be NaN only while the phase is NaN
            // as well.
            ASSERT_TRUE (osc.getPhase() != osc.getPhase() || a == a) << hz;
        }
    }
}
