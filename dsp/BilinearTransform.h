#pragma once

/** Bilinear transform without prewarping: the analog polynomial p0 + p1 s + ... + pN s^N, with
    s = K (1 - z^-1) / (1 + z^-1) substituted and multiplied by (1 + z^-1)^N, becomes the digital
    polynomial P0 + P1 z^-1 + ... + PN z^-N. K is twice the sample rate. */
namespace BilinearTransform
{
    /** Coefficient of z^-n in (1 - z^-1)^i (1 + z^-1)^(order - i); exact for the orders used here. */
    double expansionCoefficient (int order, int i, int n) noexcept;

    /** Writes the order + 1 digital coefficients of the analog polynomial to digital. */
    void transform (const double* analog, int order, double k, double* digital) noexcept;
}
