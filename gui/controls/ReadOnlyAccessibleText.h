#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A value a screen reader reads but cannot set (a button's state, the shown preset's name),
    asked for afresh each time it is read. */
class ReadOnlyAccessibleText : public juce::AccessibilityTextValueInterface
{
public:
    explicit ReadOnlyAccessibleText (std::function<juce::String()> textToRead) : text (std::move (textToRead)) {}

    bool isReadOnly() const override                        { return true; }
    juce::String getCurrentValueAsString() const override   { return text(); }
    void setValueAsString (const juce::String&) override    {}

private:
    std::function<juce::String()> text;
};
