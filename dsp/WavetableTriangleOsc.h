#pragma once

#include "OscBaseClass.h"

/** The LFO of the two-delay choruses: a triangle bent by a logarithmic curve, as the triangle of an
    analog LFO comes out after the exponential current-to-delay behaviour of a BBD clock driver:
    slow at the bottom, fast near the top. A second table holds the same wave half a cycle later,
    for the antiphase sweep of the other channel. */
class WavetableTriangleOsc final : public OscBaseClass
{
public:
    WavetableTriangleOsc() noexcept;

    void initialise() noexcept override
    {
        OscBaseClass::initialise();
        phase = 0.0f;
    }

    /** Entries per sample. */
    void update() noexcept override;

    float tick() noexcept override
    {
        float out;
        tick (out);
        return out;
    }

    void tick (float& out) noexcept
    {
        out = interpolate (table0, advance (phase));
    }

    /** The wave and its antiphase copy, at the same phase. */
    void tickPair (float& out0, float& out1) noexcept
    {
        const TablePoint point = advance (phase);
        out0 = interpolate (table0, point);
        out1 = interpolate (table1, point);
    }

    float getPhase() const noexcept                      { return phase; }
    float getTableValue (int table, int index) const noexcept { return (table == 0 ? table0 : table1)[index]; }

private:
    float table0[tableSize];
    float table1[tableSize];
    float phase = 0.0f;
};
