/*
 * Derives the coefficient pair from the corner frequency; 0 Hz gives p = 1, so the output holds.
 */
#include "OnePole.h"

#include <cmath>

void OnePole::setFrequency (float hz) noexcept
{
    constexpr double twoPi = 6.283185307179586;

    frequency = hz;
    const double p = std::exp (-twoPi * (double) hz / (double) sampleRate);
    a1 = Stereo::both (-p);
    b0 = Stereo::both (1.0 - p);
}
