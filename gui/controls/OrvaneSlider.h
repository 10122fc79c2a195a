#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** What every image-strip slider of the window (the knobs and the type lever) adds to the
    framework's slider for people who do not use the mouse: keys that step it, and what a screen
    reader is told about it.

    Keys, one host gesture per press that changes the value (as a click is): the arrows step it
    (Shift: a fine step), Page Up and Page Down take larger steps, Home and End go to the ends. A
    stepped slider (one with an interval: the note values, the lever) moves one step per press
    whatever the key. Up raises the value unless the minimum sits at the top of the control (the
    lever: the key moves it the way it points). Any other key, and any arrow with Ctrl, Alt or
    Command, is left to the host.

    A screen reader sees a slider with the owner's title, the owner's text of the value (the editor
    gives the host's own text of the parameter) and, as its description, how the window itself
    reads that value (the rate in Hz, a note value, a model name). Setting the value from the
    reader, as a number or as one of the value's texts, is a gesture like a key press. */
class OrvaneSlider : public juce::Slider
{
public:
    /** A text for a value of the slider. */
    using ValueText = std::function<juce::String (double value)>;

    /** Key steps of a continuous slider, as parts of its range. */
    static constexpr double coarseStep = 0.01;   // one frame of a 101-frame knob strip
    static constexpr double fineStep = 0.001;    // the last digit the host's text shows
    static constexpr double pageStep = 0.1;

    explicit OrvaneSlider (const juce::String& name);

    /** The text a screen reader reads as the value; without one, getTextFromValue. */
    void setValueText (ValueText text);
    /** The window's own reading of a value, read after it; without one, nothing. */
    void setValueDescription (ValueText description);

    juce::String getValueText (double value);
    juce::String getValueDescription (double value) const;

    /** Moves the value as a hand does: a drag start, the change and a drag end, so the owner's
        listener sends the host one whole gesture. Nothing at all when the value would stay. */
    void setValueByUser (double newValue);

    /** The value a key press leads to; none for a key the slider leaves alone. */
    std::optional<double> valueForKey (const juce::KeyPress& key) const;

    /** The value whose text (setValueText) reads as the given one: a stepped slider's step with
        exactly that text, else the value whose text is the nearest number. None for a text that
        names no value. */
    std::optional<double> valueForText (const juce::String& text);

    /** The step of an arrow key without modifiers: the interval of a stepped slider. */
    double getKeyStep() const noexcept;

    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    /** Whether the up key raises the value; false for a slider whose minimum is at its top. */
    virtual bool upKeyRaisesValue() const noexcept   { return true; }

private:
    /** A value as the framework keeps it: snapped to the interval, within the range. */
    double legalValue (double value) const;

    ValueText valueText;
    ValueText valueDescription;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSlider)
};
