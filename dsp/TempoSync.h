#pragma once

/** The rule that turns the rate controls and the host tempo into an LFO frequency, and the
    19 note values of the tempo-synced rate. Single precision throughout, so every model and
    the rate-sync knob agree on the same numbers. */
namespace TempoSync
{
    constexpr int numNoteValues = 19;

    /** The lowest LFO rate: a free rate of 0, a tempo of 0 or a negative tempo end here. */
    constexpr float minimumRateHz = 0.01f;

    /** Row of the note table that a normalised "rateSync" value selects (0 .. 18). */
    int noteIndex (float rateSync) noexcept;

    /** The normalised "rateSync" value of a row: n/18, which selects row n exactly. */
    constexpr float noteValue (int index) noexcept { return (float) index / (float) (numNoteValues - 1); }

    /** The note text of a row ("8/1" ... "1/32T"); an empty string outside 0 .. 18. */
    const char* noteText (int index) noexcept;

    /** Length of the selected note value in eighth notes. */
    float noteLengthInEighths (float rateSync) noexcept;

    /** One LFO cycle per note value at the given tempo (quarter notes per minute). */
    float syncedRateHz (float rateSync, float tempo) noexcept;

    /** 0 Hz at 0, 2 Hz at 0.5, 20 Hz at 1, on an exponential curve. */
    float freeRateHz (float rate) noexcept;

    /** The inverse of freeRateHz: the "rate" value (0 .. 1) whose free rate is closest to hz, so
        that freeRateHz (freeRateValueForHz (f)) gives f back for the rates the curve can hit.
        Rates beyond 0 .. 20 Hz land on the ends; a value that is not a number stays one. */
    float freeRateValueForHz (float hz) noexcept;

    /** The synced or free rate, floored at minimumRateHz. A tempo that is not a number gives
        a result that is not a number: callers keep their last valid rate then. */
    float lfoRateHz (float rate, float rateSync, bool syncOn, float tempo) noexcept;
}
