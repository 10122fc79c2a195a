#include "WavetableTriangleOsc.h"

#include <cmath>

namespace
{
    // Shape of the bend: ln(A / (A - B u)) / ln A maps 0 to 0 and 1 to 1, with A = B + 1.
    constexpr float curveA = 2.2313356f;
    constexpr float curveB = 1.2313356f;

    float bend (float u) noexcept
    {
        return std::log (curveA / (curveB - (curveB * u - 1.0f))) / std::log (curveA);
    }
}

WavetableTriangleOsc::WavetableTriangleOsc() noexcept
{
    clear();
    initialise();

    for (int i = 0; i < tableSize; ++i)
    {
        const float t = (float) i * 0.0009765625f;
        const float u = t < 0.5f ? 2.0f * t : 1.0f - 2.0f * (t - 0.5f);
        table0[i] = bend (u);
        table1[i] = bend (1.0f - u);
    }
}

void WavetableTriangleOsc::update() noexcept
{
    targetIncrement = frequency * (float) tableSize / sampleRate;
}
