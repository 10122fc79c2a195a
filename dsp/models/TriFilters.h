#pragma once

#include "DimensionFilters.h"

/** The Tribunal model's BBD filters: the same wide-band designs as the Dimension model. */
class TriAntiAliasingFilter final : public AnalogFilter<SZBase4s, DimensionDesigns::AntiAliasing> {};
class TriReconstructionFilter final : public AnalogFilter<SZBase4s, DimensionDesigns::Reconstruction> {};
