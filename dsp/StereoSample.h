#pragma once

#include <cmath>
#include <cstdint>

#if defined (__SSE2__)
 #include <emmintrin.h>
#elif defined (__aarch64__)
 #include <arm_neon.h>
#endif

/** One stereo sample frame in double precision: lane 0 is the left channel, lane 1 the right.

    Every operation works lane by lane with exactly the IEEE arithmetic of the scalar code, so a
    channel processed as part of a pair gives the same numbers as the same channel processed alone.
    Keeping the two channels in one value lets the compiler issue both in one SSE2 (x86-64) or NEON
    (aarch64) instruction; the operations are written with GCC's vector extensions, so they compile
    for either, and the square root has one intrinsic per processor with the same correctly rounded
    result. */
typedef double StereoSample __attribute__ ((vector_size (16)));

namespace Stereo
{
    typedef std::int64_t LaneMask __attribute__ ((vector_size (16)));

    inline StereoSample make (double left, double right) noexcept { return StereoSample { left, right }; }
    inline StereoSample both (double value) noexcept              { return StereoSample { value, value }; }

    /** Magnitude of each lane: clears the sign bits, exactly what std::fabs does. */
    inline StereoSample abs (StereoSample s) noexcept
    {
        const LaneMask magnitudeBits { INT64_MAX, INT64_MAX };
        return (StereoSample) ((LaneMask) s & magnitudeBits);
    }

    /** Square root of each lane, correctly rounded like std::sqrt. */
    inline StereoSample sqrt (StereoSample s) noexcept
    {
#if defined (__SSE2__)
        return (StereoSample) _mm_sqrt_pd ((__m128d) s);
#elif defined (__aarch64__)
        return (StereoSample) vsqrtq_f64 ((float64x2_t) s);
#else
        return StereoSample { std::sqrt (s[0]), std::sqrt (s[1]) };
#endif
    }

    /** Per lane: value < floor ? floor : value (a value that is not a number stays as it is). */
    inline StereoSample atLeast (StereoSample value, StereoSample floor) noexcept
    {
        return value < floor ? floor : value;
    }

    /** Left and right exchanged. */
    inline StereoSample swapped (StereoSample s) noexcept
    {
#if defined (__clang__)
        return __builtin_shufflevector (s, s, 1, 0);
#else
        return __builtin_shuffle (s, LaneMask { 1, 0 });
#endif
    }

    /** The processStereo (double&, double&) of a block that works on pairs. */
    template <typename Block>
    inline void processAsPair (Block& block, double& left, double& right) noexcept
    {
        StereoSample s { left, right };
        block.processPair (s);
        left = s[0];
        right = s[1];
    }
}

/** One sample through a block: its mono form for a double (left state), its paired form for a
    stereo sample. Lets a model write one chain for mono and stereo. */
template <typename Block>
inline void processSample (Block& block, double& sample) noexcept { block.processMono (sample); }

template <typename Block>
inline void processSample (Block& block, StereoSample& samples) noexcept { block.processPair (samples); }
