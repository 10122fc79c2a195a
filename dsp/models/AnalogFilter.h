#pragma once

#include "../SZBase.h"

/** A model filter: a section whose update() puts one fixed analog design into force.
    Design supplies the polynomials in ascending powers of s (s in rad/s) as static arrays
    `denominator` and `numerator`. */
template <typename Section, typename Design>
class AnalogFilter : public Section
{
public:
    void update() noexcept override
    {
        this->setAnalogCoefficients (Design::denominator, Design::numerator);
    }
};
