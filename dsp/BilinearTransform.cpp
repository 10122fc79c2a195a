/*
 * Builds each digital coefficient as a sum over all analog ones, weighted by powers of K and
 * signed products of binomials.
 */
#include "BilinearTransform.h"

#include <algorithm>

namespace BilinearTransform
{
namespace
{
    double factorial (int n) noexcept
    {
        double result = 1.0;

        for (int i = 2; i <= n; ++i)
            result *= i;

        return result;
    }

    double binomial (int n, int k) noexcept
    {
        return factorial (n) / (factorial (k) * factorial (n - k));
    }
}

double expansionCoefficient (int order, int i, int n) noexcept
{
    double sum = 0.0;

    // The bounds keep both binomials in range. For order 2, i = 1, n = 1 the terms are 1 and -1,
    // giving 0, as in 1 - z^-2.
    for (int j = std::max (0, i + n - order); j <= std::min (i, n); ++j)
        sum += ((j % 2 == 0) ? 1.0 : -1.0) * binomial (i, j) * binomial (order - i, n - j);

    return sum;
}

void transform (const double* analog, int order, double k, double* digital) noexcept
{
    for (int n = 0; n <= order; ++n)
    {
        double sum = 0.0;
        double kPower = 1.0;   // K^i by repeated multiplication

        for (int i = 0; i <= order; ++i)
        {
            sum += analog[i] * kPower * expansionCoefficient (order, i, n);
            kPower *= k;
        }

        // Later passes still read the whole analog array, so the two arrays must not overlap.
        digital[n] = sum;
    }
}
}
