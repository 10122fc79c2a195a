#include "Orvane4StateButton3PDT.h"

Orvane4StateButton3PDT::Orvane4StateButton3PDT (const juce::String& name)
    : Orvane4StateButton (name)
{
}

void Orvane4StateButton3PDT::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    // A footswitch that does not latch has no lamp to show: it stays on its resting frame.
    int frame = 0;

    if (getClickingTogglesState())
        frame = (getToggleState() ? 2 : 0) + (isButtonDown ? 1 : 0);

    drawFrame (g, frame);
}
