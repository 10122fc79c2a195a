#include "plugin/ControlPorts.h"
#include "plugin/ParameterTable.h"
#include "dsp/TempoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using P = ParameterTable::Index;
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
}

TEST (ControlPorts, DescribeTheReleasedPortsInTheWindowsUnits)
{
    // Symbols are what hosts store sessions and presets by: these may never change.
    struct Row { const char* symbol; const char* name; float minimum, maximum, defaultValue; bool toggle, integer, enumeration, logarithmic; };
    const Row rows[] {
        { "onBypass",   "Effect On",  0.0f,  1.0f,  1.0f,      true,  false, false, false },
        { "chorusType", "Type",       1.0f,  3.0f,  1.0f,      false, true,  true,  false },
        { "rate",       "Rate",       0.01f, 20.0f, 0.352056f, false, false, false, true },
        { "rateSync",   "Note Value", 0.0f,  18.0f, 3.0f,      false, true,  true,  false },
        { "depth",      "Depth",      0.0f,  10.0f, 2.0f,      false, false, false, false },
        { "mix",        "Mix",        0.0f,  10.0f, 5.0f,      false, false, false, false },
        { "level",      "Level",      0.0f,  10.0f, 5.0f,      false, false, false, false },
        { "stereo",     "Stereo",     0.0f,  1.0f,  0.0f,      true,  false, false, false },
        { "sync",       "Sync",       0.0f,  1.0f,  0.0f,      true,  false, false, false },
    };

    for (int index = 0; index < ParameterTable::count; ++index)
    {
        const auto& row = rows[index];
        const auto& port = ControlPorts::describe (index);
        SCOPED_TRACE (row.symbol);

        EXPECT_STREQ (port.symbol, row.symbol);
        EXPECT_STREQ (port.symbol, ParameterTable::nameOf (index));
        EXPECT_STREQ (port.name, row.name);
        EXPECT_EQ (port.minimum, row.minimum);
        EXPECT_EQ (port.maximum, row.maximum);
        EXPECT_NEAR (port.defaultValue, row.defaultValue, 1.0e-6f);
        // The default is exactly what a fresh instance writes to the port, so a host's untouched port is no change.
        EXPECT_EQ (port.defaultValue, ControlPorts::toPort (index, ParameterTable::defaultOf (index)));
        EXPECT_EQ (port.isToggle, row.toggle);
        EXPECT_EQ (port.isInteger, row.integer);
        EXPECT_EQ (port.isEnumeration, row.enumeration);
        EXPECT_EQ (port.isLogarithmic, row.logarithmic);
        EXPECT_STREQ (port.unit, index == P::rate ? "hz" : nullptr);
    }

    const auto& type = ControlPorts::describe (P::chorusType);
    ASSERT_EQ (type.numScalePoints, 3);
    EXPECT_STREQ (type.scalePoints[0].label, "Ensemble");
    EXPECT_STREQ (type.scalePoints[1].label, "Dimension");
    EXPECT_STREQ (type.scalePoints[2].label, "Tribunal");
    EXPECT_EQ (type.scalePoints[2].value, 3.0f);

    // The note values carry the knob's texts, one per step.
    const auto& notes = ControlPorts::describe (P::rateSync);
    ASSERT_EQ (notes.numScalePoints, TempoSync::numNoteValues);
    for (int n = 0; n < TempoSync::numNoteValues; ++n)
    {
        EXPECT_EQ (notes.scalePoints[n].value, (float) n);
        EXPECT_STREQ (notes.scalePoints[n].label, TempoSync::noteText (n));
    }
}

TEST (ControlPorts, PortValuesComeBackAsTheyWentOut)
{
    // Every step of a stepped parameter, exactly.
    for (int index : { (int) P::onBypass, (int) P::chorusType, (int) P::rateSync, (int) P::stereo, (int) P::sync })
    {
        const int steps = ParameterTable::numStepsOf (index);
        for (int step = 0; step < steps; ++step)
        {
            const float normalised = ParameterTable::sanitise (index, (float) step / (float) (steps - 1));
            EXPECT_EQ (ControlPorts::fromPort (index, ControlPorts::toPort (index, normalised)), normalised)
                << ParameterTable::nameOf (index) << " step " << step;
        }
    }

    // The rate on the product's own curve: a port value read back through the parameter is the same rate
    // to within the curve's single-precision resolution, across the whole range.
    float worstHz = 0.0f;
    for (double hz = 0.01; hz <= 20.0; hz *= 1.003)
    {
        const auto port = (float) hz;
        const auto back = ControlPorts::toPort (P::rate, ControlPorts::fromPort (P::rate, port));
        worstHz = std::max (worstHz, std::abs (back - port) / port);
    }
    EXPECT_LT (worstHz, 2.0e-6f);
    EXPECT_EQ (ControlPorts::toPort (P::rate, 1.0f), 20.0f);
    EXPECT_EQ (ControlPorts::fromPort (P::rate, 20.0f), 1.0f);
    EXPECT_NEAR (ControlPorts::toPort (P::rate, 0.5f), 2.0f, 1.0e-6f);

    // And a parameter value through the port and back, for the rate and the knobs.
    float worstValue = 0.0f;
    for (int step = 0; step <= 1000; ++step)
    {
        const float value = (float) step / 1000.0f;
        for (int index : { (int) P::depth, (int) P::mix, (int) P::level })
            EXPECT_NEAR (ControlPorts::fromPort (index, ControlPorts::toPort (index, value)), value, 1.0e-7f);

        if (TempoSync::freeRateHz (value) >= TempoSync::minimumRateHz)
            worstValue = std::max (worstValue, std::abs (ControlPorts::fromPort (P::rate, ControlPorts::toPort (P::rate, value)) - value));
    }
    EXPECT_LT (worstValue, 1.0e-7f);

    // The renderer's --rate-hz and the port give the same value for the same rate.
    EXPECT_EQ (ControlPorts::fromPort (P::rate, 0.8f), TempoSync::freeRateValueForHz (0.8f));
}

TEST (ControlPorts, HostValuesBetweenStepsOrOutOfRangeLandAsAHostWriteWould)
{
    struct Row { int index; float port; float normalised; };
    const Row rows[] {
        { P::chorusType, 1.4f, 0.0f }, { P::chorusType, 1.6f, 0.5f }, { P::chorusType, 2.5f, 1.0f },
        { P::chorusType, 0.0f, 0.0f }, { P::chorusType, -7.0f, 0.0f }, { P::chorusType, 9.0f, 1.0f },
        { P::rateSync, 3.4f, 3.0f / 18.0f }, { P::rateSync, 3.6f, 4.0f / 18.0f }, { P::rateSync, -1.0f, 0.0f },
        { P::rateSync, 40.0f, 1.0f },
        { P::onBypass, 0.0f, 0.0f }, { P::onBypass, 0.01f, 1.0f }, { P::stereo, -0.5f, 0.0f }, { P::sync, 7.0f, 1.0f },
        { P::depth, 11.0f, 1.0f }, { P::mix, -2.0f, 0.0f }, { P::level, 4.5f, 0.45f },
        { P::rate, 50.0f, 1.0f }, { P::rate, 0.0f, TempoSync::freeRateValueForHz (0.01f) },
        { P::rate, -3.0f, TempoSync::freeRateValueForHz (0.01f) },
        { P::rate, std::numeric_limits<float>::infinity(), 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << ParameterTable::nameOf (row.index) << " port " << row.port);
        EXPECT_NEAR (ControlPorts::fromPort (row.index, row.port), row.normalised, 1.0e-7f);
    }

    // Not a number stays one, so the parameter takes it as it takes every host's NaN: as its default.
    for (int index = 0; index < ParameterTable::count; ++index)
    {
        EXPECT_TRUE (std::isnan (ControlPorts::fromPort (index, notANumber))) << ParameterTable::nameOf (index);
        EXPECT_EQ (ParameterTable::sanitise (index, ControlPorts::fromPort (index, notANumber)), ParameterTable::defaultOf (index));
    }

    // A free rate below the LFO's floor plays at the floor, and the port says so.
    EXPECT_EQ (ControlPorts::toPort (P::rate, 0.0f), TempoSync::minimumRateHz);
}
