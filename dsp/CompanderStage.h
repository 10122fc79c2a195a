#pragma once

#include "ModuleBase.h"
#include "OnePole.h"
#include "StereoSample.h"

#include <cmath>

/** What the two halves of a BBD compander share: a level detector that low-passes the rectified
    signal through an RC stage (a fixed 10 kOhm resistor and a timing capacitor), and one working
    level per channel. */
class CompanderStage : public ModuleBase
{
public:
    /** 2 pi times the detector resistor (10 kOhm): the corner is 1 / (2 pi R C). */
    static constexpr float twoPiTimesResistance = 62831.855f;

    /** The timing capacitor of the compander chips used in BBD choruses (0.47 uF, about 33.9 Hz). */
    static constexpr float defaultCapacitance = 4.7e-7f;

    void setSampleRate (float hz) noexcept override
    {
        ModuleBase::setSampleRate (hz);
        detector.setSampleRate (hz);
    }

    void initialise() noexcept override { detector.initialise(); }

    /** Puts the detector corner for the present capacitance into force. */
    void update() noexcept override
    {
        const float cornerHz = 1.0f / (capacitance * twoPiTimesResistance);
        detector.setFrequency (cornerHz);
        detector.update();
    }

    /** Takes effect at the next update(). */
    void setCapacitance (float farads) noexcept { capacitance = farads; }
    float getCapacitance() const noexcept       { return capacitance; }

    const OnePole& getDetector() const noexcept { return detector; }

    /** The detector's state and the working level of the lanes in use (1: mono, left only; 2: both):
        how far the stage is from rest. A lane that mono never touches keeps its starting level. */
    double largestStateMagnitude (int lanes) const noexcept
    {
        const double largestLevel = lanes > 1 ? largerOf (std::abs (level[0]), std::abs (level[1])) : std::abs (level[0]);
        return largerOf (detector.largestStateMagnitude(), largestLevel);
    }

protected:
    CompanderStage() noexcept = default;

    OnePole detector;
    float capacitance = defaultCapacitance;
    StereoSample level { 0.0, 0.0 };   // lane 0 left, lane 1 right
};
