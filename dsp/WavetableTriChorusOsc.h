#pragma once

#include "OscBaseClass.h"

/** The three-phase LFO of the three-voice chorus: a raised cosine read at three phases a third of a
    cycle apart, so the three delay lines reach their longest delay in turn and the voices never
    bunch up. */
class WavetableTriChorusOsc final : public OscBaseClass
{
public:
    WavetableTriChorusOsc() noexcept;

    void initialise() noexcept override
    {
        OscBaseClass::initialise();
        phase = 0.0f;
    }

    /** Entries per sample. */
    void update() noexcept override;

    /** Has no single output: answers 1.0 and leaves the phase alone; use tickTriple. */
    float tick() noexcept override { return 1.0f; }

    void tickTriple (float& out0, float& out1, float& out2) noexcept
    {
        const TablePoint point = advance (phase);
        out0 = interpolate (table0, point);
        out1 = interpolate (table1, point);
        out2 = interpolate (table2, point);
    }

    float getPhase() const noexcept { return phase; }
    float getTableValue (int table, int index) const noexcept
    {
        return (table == 0 ? table0 : table == 1 ? table1 : table2)[index];
    }

private:
    float table0[tableSize];
    float table1[tableSize];
    float table2[tableSize];
    float phase = 0.0f;
};
