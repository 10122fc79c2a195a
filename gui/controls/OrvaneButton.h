#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** What every image-strip button of the window and its dialogs adds to the framework's button for
    people who do not use the mouse: Space or Return presses it (the framework's own click, as the
    mouse gives it), and a screen reader is told what it is. Tab reaches it; a click leaves the
    keyboard focus where it was.

    A screen reader sees a toggle button while clicking latches it (a switch: checked while on),
    otherwise a plain button; the owner may say otherwise (the A/B switch is a button whose value
    is the channel). Its name is the component's title, or its button text without one; a value
    text, when the owner gives one, is read after it (the host's "On"/"Off" for a parameter's
    switch). Press, and toggle for a switch, click it. */
class OrvaneButton : public juce::Button
{
public:
    using ValueText = std::function<juce::String()>;

    explicit OrvaneButton (const juce::String& name);

    /** The value a screen reader reads; none without one. */
    void setValueText (ValueText newText);
    bool hasValueText() const noexcept      { return valueText != nullptr; }
    juce::String getValueText() const;

    /** The role a screen reader is told; by default toggleButton while clicking latches, else button. */
    void setAccessibleRole (juce::AccessibilityRole role);
    juce::AccessibilityRole getAccessibleRole() const noexcept;

    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    ValueText valueText;
    std::optional<juce::AccessibilityRole> role;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneButton)
};
