#include "FocusRing.h"

#include "gui/presets/OrvaneOverlay.h"

namespace
{
    // The teal of the logo's wave, the panel's one accent colour, over a dark edge.
    const juce::Colour ringColour { 0xff3fc9bd };
    const juce::Colour edgeColour = juce::Colours::black.withAlpha (0.6f);

    constexpr float ringWidth = 1.5f;
    constexpr float edgeWidth = 3.5f;
    constexpr float gap = 2.5f;            // between a button's edge and its frame
    constexpr float cornerRadius = 5.0f;
    constexpr float knobClearance = 1.5f;  // the knob's circle beyond its picture's width

    void forEachIn (juce::Component& component, const std::function<void (juce::Component&)>& action)
    {
        action (component);

        for (auto* child : component.getChildren())
            forEachIn (*child, action);
    }

    bool isKnob (const juce::Component& component)
    {
        const auto* slider = dynamic_cast<const juce::Slider*> (&component);
        return slider != nullptr && slider->isRotary();
    }
}

FocusRing::FocusRing (juce::Component& windowToWatch)
    : window (windowToWatch)
{
    // A key listener hears a key before the component it is attached to uses it: the window's
    // own, and each component's from its first focus on (globalFocusChanged).
    window.addKeyListener (this);
    window.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    window.removeMouseListener (this);
    forEachIn (window, [this] (juce::Component& c) { c.removeKeyListener (this); });
}

juce::Component* FocusRing::getRingedComponent() const
{
    if (! keyboardInUse)
        return nullptr;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || ! window.isParentOf (focused) || ! focused->isShowing() || OrvaneOverlay::isOverlay (*focused))
        return nullptr;

    if (auto* dialog = OrvaneOverlay::findActive (window); dialog != nullptr && ! dialog->isParentOf (focused))
        return nullptr;

    return focused;
}

juce::Path FocusRing::ringAround (juce::Component& component) const
{
    const auto bounds = window.getLocalArea (&component, component.getLocalBounds()).toFloat();
    juce::Path ring;

    if (isKnob (component))
    {
        // Just outside the knob's scale, which reaches almost to the edge of its picture, and
        // clear of the legend under it.
        const auto diameter = juce::jmin (bounds.getWidth(), bounds.getHeight()) + knobClearance;
        ring.addEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (bounds.getCentre()));
    }
    else
    {
        const auto inside = window.getLocalBounds().toFloat().reduced (edgeWidth * 0.5f);
        ring.addRoundedRectangle (bounds.expanded (gap).getIntersection (inside), cornerRadius);
    }

    return ring;
}

void FocusRing::paint (juce::Graphics& g) const
{
    auto* component = getRingedComponent();

    if (component == nullptr)
        return;

    const auto ring = ringAround (*component);
    g.setColour (edgeColour);
    g.strokePath (ring, juce::PathStrokeType (edgeWidth));
    g.setColour (ringColour);
    g.strokePath (ring, juce::PathStrokeType (ringWidth));
}

void FocusRing::update()
{
    auto* component = getRingedComponent();
    const auto area = component != nullptr ? ringAround (*component).getBounds().expanded (edgeWidth).getSmallestIntegerContainer()
                                           : juce::Rectangle<int>();

    if (area == drawnArea)
        return;

    window.repaint (drawnArea);
    window.repaint (area);
    drawnArea = area;
}

void FocusRing::keyboardUsed()
{
    keyboardInUse = true;
    update();
}

bool FocusRing::keyPressed (const juce::KeyPress&, juce::Component*)
{
    keyboardUsed();
    return false;   // only listening: the key goes on to the component
}

void FocusRing::mouseDown (const juce::MouseEvent&)
{
    keyboardInUse = false;
    update();
}

void FocusRing::globalFocusChanged (juce::Component* focused)
{
    if (focused != nullptr && window.isParentOf (focused))
        focused->addKeyListener (this);

    update();
}
