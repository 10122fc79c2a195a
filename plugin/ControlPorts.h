#pragma once

#include <cstring>

/** The nine parameters as a host's control ports see them: in the units the window shows (the rate
    in Hz on its own curve, the knobs 0 .. 10, the type 1 .. 3, the note value as one of 19 steps,
    the switches off or on), with the symbols hosts store them by and the names a person reads.

    Hosts that drive plug-ins through ports only (console hosts, pedalboards, older DAWs) and the
    session a host saves keep these values, so a symbol never changes once released. */
namespace ControlPorts
{
    struct ScalePoint
    {
        float value;
        const char* label;
    };

    struct Description
    {
        const char* symbol;            // the parameter's name: "onBypass" ... "sync"
        const char* name;              // what a host shows: "Effect On", "Type", "Rate", ...
        float minimum, maximum, defaultValue;
        const char* unit;              // an LV2 unit ("hz"), or nullptr for the knobs' own scale
        bool isToggle, isInteger, isEnumeration, isLogarithmic;
        const ScalePoint* scalePoints;
        int numScalePoints;
    };

    /** The port of parameter index (0 .. 8; any other index describes the first). */
    const Description& describe (int index) noexcept;

    /** A normalised parameter value (0 .. 1) in the port's units: what a host shows and stores. */
    float toPort (int index, float normalised) noexcept;

    /** Whether two port values are the same, bit for bit: a NaN a host leaves in a port is no change. */
    inline bool isSameValue (float a, float b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    }

    /** A port value as the normalised value a host write would give: out-of-range values land on
        the ends, a stepped port on its nearest step, a switch is on above 0. A value that is not a
        number stays one (the parameter then takes it as every host write: its default). */
    float fromPort (int index, float portValue) noexcept;
}

/** What the processor offers a format wrapper that drives it through control ports (the LV2's):
    the ports' description and units, and the host's own bypass. */
class ControlPortTarget
{
public:
    virtual ~ControlPortTarget() = default;

    virtual const ControlPorts::Description& describeControlPort (int index) const noexcept = 0;
    virtual float toControlPort (int index, float normalised) const noexcept = 0;
    virtual float fromControlPort (int index, float portValue) const noexcept = 0;

    /** The host's bypass (LV2's "enabled" port): the effect fades out and in as with the footswitch,
        without touching the footswitch's stored state. Called on the audio thread before a block. */
    virtual void setHostBypassed (bool bypassed) noexcept = 0;

    /** The host changed values through its ports (audio thread, before the block). Values a host sets
        before any audio has been heard (a session or a preset being loaded) are the starting point, as a
        restored state is: the chosen model at once, nothing fading in. Later ones are ordinary changes. */
    virtual void hostSetValues() noexcept = 0;
};
