#include "WavetableTriChorusOsc.h"

#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;

    /** Raised cosine of a position in cycles, folded once into 0 ... 1. */
    float raisedCosine (float cycles) noexcept
    {
        const float folded = cycles > 1.0f ? cycles - 1.0f : cycles;
        return 0.5f * std::cos (twoPi * folded) + 0.5f;
    }
}

WavetableTriChorusOsc::WavetableTriChorusOsc() noexcept
{
    clear();
    initialise();

    for (int i = 0; i < tableSize; ++i)
    {
        const float a = (float) i * 0.0009765625f + 0.5f;
        table0[i] = raisedCosine (a);
        table1[i] = raisedCosine (a + 0.6666667f);   // two thirds of a cycle ahead
        table2[i] = raisedCosine (a + 0.33333334f);  // one third ahead
    }
}

void WavetableTriChorusOsc::update() noexcept
{
    targetIncrement = frequency * (float) tableSize / sampleRate;
}
