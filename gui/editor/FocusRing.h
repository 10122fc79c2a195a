#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The ring drawn on the panel around the control that holds the keyboard focus, while the
    keyboard is in use: it comes with the first key pressed in the window (Tab, an arrow, Space)
    and goes with the next mouse press, so a mouse user never sees it.

    It is drawn with the window's own graphics, in the teal of the panel's logo over a dark edge
    that keeps it visible on the light preset field, so it is as sharp at 150 and 200 % as the
    pictures: a circle around a knob, a rounded frame around everything else, kept inside the
    window. While a dialog is shown only its own controls get the ring, never what it covers.

    It hears the keys of the window and of every component in it that takes the focus, from the
    moment it first does. Lifecycle: the window owns one and calls paint from its
    paintOverChildren. */
class FocusRing : private juce::KeyListener,
                  private juce::MouseListener,
                  private juce::FocusChangeListener
{
public:
    explicit FocusRing (juce::Component& window);
    ~FocusRing() override;

    /** A key the window's own listeners cannot hear was used on it (a Tab from the host's window
        that leads into it): the ring shows as for a key pressed in the window. */
    void keyboardUsed();

    /** The component the ring is drawn around now; nullptr while there is none. */
    juce::Component* getRingedComponent() const;

    /** The line the ring follows around a component, in the window's coordinates. */
    juce::Path ringAround (juce::Component& component) const;

    /** Draws the ring, if there is one, in the window's coordinates. */
    void paint (juce::Graphics& g) const;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focused) override;

    /** Repaints where the ring was and where it is now. */
    void update();

    juce::Component& window;
    bool keyboardInUse = false;
    juce::Rectangle<int> drawnArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};
