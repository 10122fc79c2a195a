#include "TempoSync.h"

#include <cmath>

namespace TempoSync
{
namespace
{
    struct NoteValue
    {
        const char* text;
        float lengthInEighths;   // D = dotted (x 1.5), T = triplet (x 2/3); truncated constants kept as published
    };

    // Ordered by note name, dotted before straight before triplet, so the length is not monotonic.
    constexpr NoteValue noteTable[numNoteValues] {
        { "8/1",   64.0f },  { "4/1",   32.0f },  { "2/1",   16.0f },  { "1/1",   8.0f },
        { "1/2D",  6.0f },   { "1/2",   4.0f },   { "1/2T",  2.666f }, { "1/4D",  3.0f },
        { "1/4",   2.0f },   { "1/4T",  1.333f }, { "1/8D",  1.5f },   { "1/8",   1.0f },
        { "1/8T",  0.666f }, { "1/16D", 0.75f },  { "1/16",  0.5f },   { "1/16T", 0.333f },
        { "1/32D", 0.375f }, { "1/32",  0.25f },  { "1/32T", 0.166f },
    };
}

int noteIndex (float rateSync) noexcept
{
    // Row n covers ((n - 1)/18, n/18] with single-precision bounds, so a stored n/18 selects row n exactly.
    if (! (rateSync > 0.0f))
        return 0;

    for (int n = 1; n < numNoteValues - 1; ++n)
        if (rateSync <= (float) n / 18.0f)
            return n;

    return numNoteValues - 1;
}

const char* noteText (int index) noexcept
{
    return index >= 0 && index < numNoteValues ? noteTable[index].text : "";
}

float noteLengthInEighths (float rateSync) noexcept
{
    return noteTable[noteIndex (rateSync)].lengthInEighths;
}

float syncedRateHz (float rateSync, float tempo) noexcept
{
    const float secondsPerBeat = 60.0f / tempo;
    return 1.0f / (noteLengthInEighths (rateSync) * 0.5f * secondsPerBeat);
}

float freeRateHz (float rate) noexcept
{
    return (std::pow (81.0f, rate) - 1.0f) * 0.0125f * 20.0f;
}

float freeRateValueForHz (float hz) noexcept
{
    if (std::isnan (hz))
        return hz;

    if (! (hz > 0.0f))
        return 0.0f;

    if (hz >= freeRateHz (1.0f))
        return 1.0f;

    // The curve solved in double precision, then the single-precision values around it tried: the
    // one the curve itself (in float) maps closest to hz wins, so a value read back gives the same rate.
    constexpr int ulpsEachSide = 3;
    auto candidate = (float) (std::log1p (4.0 * (double) hz) / std::log (81.0));
    for (int i = 0; i < ulpsEachSide; ++i)
        candidate = std::nextafter (candidate, 0.0f);

    auto best = candidate;
    auto bestError = std::abs (freeRateHz (candidate) - hz);

    for (int i = 0; i < 2 * ulpsEachSide; ++i)
    {
        candidate = std::nextafter (candidate, 1.0f);
        if (const auto error = std::abs (freeRateHz (candidate) - hz); error < bestError)
        {
            best = candidate;
            bestError = error;
        }
    }

    return best;
}

float lfoRateHz (float rate, float rateSync, bool syncOn, float tempo) noexcept
{
    const float hz = syncOn ? syncedRateHz (rateSync, tempo) : freeRateHz (rate);
    return hz < minimumRateHz ? minimumRateHz : hz;
}
}
