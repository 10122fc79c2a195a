#pragma once

#include "AnalogFilter.h"

/** The filters of the Ensemble model's circuit. */
namespace CE2Designs
{
    /** Inverting high shelf: -1 at DC, -5.7 (+15 dB) above 2.3 kHz; lifts the treble before the BBD
        so that the matching de-emphasis afterwards pushes its hiss down. */
    struct PreEmphasis
    {
        static constexpr double denominator[] { 47000.0, 3.196 };
        static constexpr double numerator[] { -47000.0, -18.2172 };
    };

    /** The exact inverse of the pre-emphasis. */
    struct DeEmphasis
    {
        static constexpr double denominator[] { 47000.0, 18.2172 };
        static constexpr double numerator[] { -47000.0, -3.196 };
    };

    /** Coupling zero at DC (pole near 43 Hz) and a third-order low-pass near 7 kHz before the BBD. */
    struct AntiAliasing
    {
        static constexpr double denominator[] { 1.0, 0.0037241, 1.63467e-7, 3.7072002e-12, 4.197006e-17 };
        static constexpr double numerator[] { 0.0, 0.0033, 0.0, 0.0, 0.0 };
    };

    /** The same low-pass after the BBD, removing the clock images; coupling pole near 13 Hz. */
    struct Reconstruction
    {
        static constexpr double denominator[] { 1.0, 0.0121812, 5.369548e-7, 1.22045088e-11, 1.38501198e-16 };
        static constexpr double numerator[] { 0.0, 0.01089, 0.0, 0.0, 0.0 };
    };
}

class CE2PreEmphasisFilter final : public AnalogFilter<SZBase1s, CE2Designs::PreEmphasis> {};
class CE2DeEmphasisFilter final : public AnalogFilter<SZBase1s, CE2Designs::DeEmphasis> {};
class CE2AntiAliasingFilter final : public AnalogFilter<SZBase4s, CE2Designs::AntiAliasing> {};
class CE2ReconstructionFilter final : public AnalogFilter<SZBase4s, CE2Designs::Reconstruction> {};
