#pragma once

#include "Orvane4StateButton.h"

/** The footswitch: a latching four-frame button whose frames follow the stomp switch and its
    lamp: lamp dark (released, pressed), lamp lit (released, pressed). */
class Orvane4StateButton3PDT : public Orvane4StateButton
{
public:
    explicit Orvane4StateButton3PDT (const juce::String& name);

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvane4StateButton3PDT)
};
