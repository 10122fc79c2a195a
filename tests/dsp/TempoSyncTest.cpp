/*
 * Checks how an LFO rate in Hz is derived from either a free rate control or a note length at the
 * host tempo. The sync value from 0 to 1 is turned into a row of the note table, whose length in
 * eighths then divides the tempo. Both ways end at a floor of 0.01 Hz.
 */
#include "dsp/TempoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (TempoSync, RateSyncValueSelectsItsNoteRow)
{
    struct Row { float rateSync; const char* text; float eighths; };
    // Values between two steps of 1/18 go up to the next row: 0.05 * 18 = 0.9 selects row 1, and
    // 0.06 * 18 = 1.08 selects row 2. Values outside 0 to 1 are held at the end rows, and NaN
    // selects row 0.
    const Row rows[] {
        { -1.0f, "8/1", 64.0f }, { 0.0f, "8/1", 64.0f }, { 0.05f, "4/1", 32.0f }, { 0.06f, "2/1", 16.0f },
        { 0.16666667f, "1/1", 8.0f }, { 0.5f, "1/4T", 1.333f }, { 0.51f, "1/8D", 1.5f },
        { 0.95f, "1/32T", 0.166f }, { 1.0f, "1/32T", 0.166f }, { 7.0f, "1/32T", 0.166f },
        { std::numeric_limits<float>::quiet_NaN(), "8/1", 64.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rateSync);
        EXPECT_STREQ (TempoSync::noteText (TempoSync::noteIndex (row.rateSync)), row.text);
        EXPECT_EQ (TempoSync::noteLengthInEighths (row.rateSync), row.eighths);
    }

    // Every stored step n/18 selects row n exactly.
    for (int n = 0; n < TempoSync::numNoteValues; ++n)
        EXPECT_EQ (TempoSync::noteIndex ((float) n / 18.0f), n) << n;

    EXPECT_STREQ (TempoSync::noteText (19), "");
    EXPECT_STREQ (TempoSync::noteText (-1), "");
}

TEST (TempoSync, SyncedAndFreeRates)
{
    struct Row { float rate; float rateSync; bool syncOn; float tempo; float expectedHz; float tolerance; };
    // A synced rate is tempo / 30 / eighths: 120 BPM is 4 eighths per second, so 1/8D gives 4 /
    // 1.5 = 2.667 Hz. A free rate is 0.25 * (81^rate - 1): at 0.5 that is 0.25 * (9 - 1) = 2 Hz.
    const Row rows[] {
        { 0.2f, 8.0f / 18.0f,  true, 120.0f, 2.0f,        1e-6f },   // 1/4
        { 0.2f, 3.0f / 18.0f,  true, 120.0f, 0.5f,        1e-6f },   // 1/1
        { 0.2f, 0.0f,          true, 120.0f, 0.0625f,     1e-7f },   // 8/1
        { 0.2f, 10.0f / 18.0f, true, 120.0f, 8.0f / 3.0f, 1e-5f },   // 1/8D
        { 0.2f, 1.0f,          true, 120.0f, 24.096386f,  1e-4f },   // 1/32T: synced rates may pass 20 Hz
        { 0.2f, 8.0f / 18.0f,  true, 90.0f,  1.5f,        1e-6f },   // tempo 120 -> 90 scales by 0.75
        { 0.2f, 8.0f / 18.0f,  true, 0.0f,   0.01f,       0.0f },    // a stopped host tempo: the floor
        { 0.2f, 8.0f / 18.0f,  true, -60.0f, 0.01f,       0.0f },
        { 0.2f, 0.5f,          false, 120.0f, 0.352056f,  1e-5f },   // free: (81^0.2 - 1) x 0.25
        { 0.5f, 0.5f,          false, 120.0f, 2.0f,       1e-5f },
        { 1.0f, 0.5f,          false, 120.0f, 20.0f,      1e-5f },
        { 0.0f, 0.5f,          false, 120.0f, 0.01f,      0.0f },    // 0 Hz floored
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.rate << " " << row.rateSync << " " << row.syncOn << " " << row.tempo);
        EXPECT_NEAR (TempoSync::lfoRateHz (row.rate, row.rateSync, row.syncOn, row.tempo), row.expectedHz, row.tolerance);
    }

    // The floor belongs to lfoRateHz; freeRateHz itself returns a true 0.
    EXPECT_EQ (TempoSync::freeRateHz (0.0f), 0.0f);
    // A NaN tempo passes through the floor and comes out as NaN.
    EXPECT_TRUE (std::isnan (TempoSync::lfoRateHz (0.2f, 0.5f, true, std::numeric_limits<float>::quiet_NaN())));
}
