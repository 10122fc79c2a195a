#include "dsp/StereoSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The paired operations are written per processor (an SSE2 or a NEON square root, vector masks and
// shuffles); each lane must carry exactly the bits of the scalar operation, or a channel processed in
// a pair would sound different from the same channel alone, and one processor from the other.

namespace
{
std::uint64_t bitsOf (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}
}

TEST (StereoSample, EveryLaneHasTheBitsOfTheScalarOperation)
{
    const double values[] { 0.0, -0.0, 1.0, 2.0, 0.5, 1e-300, 4.9e-324, 2.2250738585072014e-308, 1e300,
                            0.1234567890123, 7.0e-5, 3.3, std::numeric_limits<double>::infinity(), -0.25, -1e-310 };

    for (double a : values)
        for (double b : { 0.0, 0.75, 1e-320, 5.5e200, -3.0 })
        {
            SCOPED_TRACE (testing::Message() << "lanes " << a << ", " << b);
            const auto pair = Stereo::make (a, b);

            const auto magnitude = Stereo::abs (pair);
            EXPECT_EQ (bitsOf (magnitude[0]), bitsOf (std::fabs (a)));
            EXPECT_EQ (bitsOf (magnitude[1]), bitsOf (std::fabs (b)));

            const auto root = Stereo::sqrt (magnitude);
            EXPECT_EQ (bitsOf (root[0]), bitsOf (std::sqrt (std::fabs (a))));
            EXPECT_EQ (bitsOf (root[1]), bitsOf (std::sqrt (std::fabs (b))));

            const auto floored = Stereo::atLeast (pair, Stereo::both (0.5));
            EXPECT_EQ (bitsOf (floored[0]), bitsOf (a < 0.5 ? 0.5 : a));
            EXPECT_EQ (bitsOf (floored[1]), bitsOf (b < 0.5 ? 0.5 : b));

            const auto exchanged = Stereo::swapped (pair);
            EXPECT_EQ (bitsOf (exchanged[0]), bitsOf (b));
            EXPECT_EQ (bitsOf (exchanged[1]), bitsOf (a));
        }
}
