#pragma once

#include "AnalogFilter.h"

/** The filters of the Dimension model's circuit (the anti-aliasing and reconstruction designs are
    shared with the Tribunal model). */
namespace DimensionDesigns
{
    /** Inverting second-order emphasis: about -5.5 dB in the low band, +9.6 dB at the top. */
    struct PreEmphasis
    {
        static constexpr double denominator[] { 47000.0, 6253.209, 0.293797 };
        static constexpr double numerator[] { -33000.0, -3308.8407, -0.88407 };
    };

    /** First-order de-emphasis; with the pre-emphasis a flat 1/1.33 over the audio band. */
    struct DeEmphasis
    {
        static constexpr double denominator[] { 33000.0, 8.8407 };
        static constexpr double numerator[] { -47000.0, -2.209 };
    };

    /** Shelf of the cross path: zero at DC, -11.8 dB in the low band, -6.1 dB at the top. */
    struct Cross
    {
        static constexpr double denominator[] { 267000.0, 85168.2452, 11.3706 };
        static constexpr double numerator[] { 0.0, 22000.0, 5.6232 };
    };

    /** Coupling zero at DC and a third-order low-pass near 18 kHz before the BBD. */
    struct AntiAliasing
    {
        static constexpr double denominator[] { 1.0, 0.1000803, 1.13070268e-6, 9.99004732e-12, 1.8612e-17 };
        static constexpr double numerator[] { 0.0, 0.1, 0.0, 0.0, 0.0 };
    };

    /** Third-order low-pass near 18 kHz after the BBD, coupling pole near 10 Hz. */
    struct Reconstruction
    {
        static constexpr double denominator[] { 1.0, 0.0154405, 1.7324692e-7, 1.50704708e-12, 2.7843552e-18 };
        static constexpr double numerator[] { 0.0, 0.01496, 0.0, 0.0, 0.0 };
    };
}

class DimensionPreEmphasisFilter final : public AnalogFilter<SZBase2s, DimensionDesigns::PreEmphasis> {};
class DimensionDeEmphasisFilter final : public AnalogFilter<SZBase1s, DimensionDesigns::DeEmphasis> {};
class DimensionCrossFilter final : public AnalogFilter<SZBase2s, DimensionDesigns::Cross> {};
class DimensionCAntiAliasing final : public AnalogFilter<SZBase4s, DimensionDesigns::AntiAliasing> {};
class DimensionCReconstructionFilter final : public AnalogFilter<SZBase4s, DimensionDesigns::Reconstruction> {};
