#pragma once

/** One threshold rule chooses every rate-dependent length in the product (fades, ramps, glides):
    below 34050 Hz, below 68000 Hz, below 136000 Hz, or above. A rate that is not a number falls
    in the last class, so a broken host rate can only make ramps longer, never shorter.
*/
namespace SampleRateClass
{
    constexpr int classOf (float hz) noexcept
    {
        if (hz < 34050.0f)  return 0;
        if (hz < 68000.0f)  return 1;
        if (hz < 136000.0f) return 2;
        return 3;
    }

    /** 1024, 2048, 4096 or 8192 samples: the on/off ramp, model cross-fade, engage fade,
        depth ramp, gain ramps and LFO glide. */
    constexpr int shortRampLength (float hz) noexcept { return 1024 << classOf (hz); }

    /** 16384 ... 131072 samples: the glide of a delay line's base delay. */
    constexpr int delayRampLength (float hz) noexcept { return 16384 << classOf (hz); }
}
