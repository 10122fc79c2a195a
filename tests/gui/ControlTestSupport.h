#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Helpers for driving the image-strip controls headless: strips whose frames can be told
    apart on a snapshot, and mouse events delivered the way the framework delivers them. */
namespace ControlTest
{
    /** A strip of solid frames; frame i carries i (times a spacing) in its red channel. */
    struct NumberedStrip
    {
        NumberedStrip (int width, int frameHeight, int numFrames)
            : image (juce::Image::ARGB, width, frameHeight * numFrames, true),
              spacing (juce::jmax (1, 250 / juce::jmax (1, numFrames - 1)))
        {
            juce::Graphics g (image);

            for (int i = 0; i < numFrames; ++i)
            {
                g.setColour (juce::Colour ((juce::uint8) (i * spacing), 0x40, 0xa0));
                g.fillRect (0, i * frameHeight, width, frameHeight);
            }
        }

        /** The frame a control shows at a point (its centre by default); -1 where it draws nothing. */
        int frameShown (juce::Component& control, std::optional<juce::Point<int>> where = {}) const
        {
            const auto pixel = snapshotPixel (control, where);
            return pixel.getAlpha() == 0 ? -1 : juce::roundToInt ((float) pixel.getRed() / (float) spacing);
        }

        static juce::Colour snapshotPixel (juce::Component& control, std::optional<juce::Point<int>> where = {})
        {
            const auto snapshot = control.createComponentSnapshot (control.getLocalBounds(), true, 1.0f);
            const auto point = where.value_or (control.getLocalBounds().getCentre());
            return snapshot.getPixelAt (point.x, point.y);
        }

        juce::Image image;
        int spacing;
    };

    /** True when a control painted nothing at all. */
    inline bool drawsNothing (juce::Component& control)
    {
        const auto snapshot = control.createComponentSnapshot (control.getLocalBounds(), true, 1.0f);

        for (int y = 0; y < snapshot.getHeight(); ++y)
            for (int x = 0; x < snapshot.getWidth(); ++x)
                if (snapshot.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    /** One mouse gesture on a component: press, drags and release with consistent events. */
    class Mouse
    {
    public:
        explicit Mouse (juce::Component& targetComponent) : target (targetComponent) {}

        void enter (juce::Point<float> position)    { target.mouseEnter (event (position, {}, 1)); }

        void down (juce::Point<float> position, int numberOfClicks = 1)
        {
            downPosition = position;
            target.mouseDown (event (position, juce::ModifierKeys::leftButtonModifier, numberOfClicks));
        }

        void drag (juce::Point<float> position)     { target.mouseDrag (event (position, juce::ModifierKeys::leftButtonModifier, 1)); }
        void up (juce::Point<float> position)       { target.mouseUp (event (position, juce::ModifierKeys::leftButtonModifier, 1)); }

        void click (juce::Point<float> position)
        {
            down (position);
            up (position);
        }

        /** A second click right after a first, as the framework reports it. */
        void doubleClick (juce::Point<float> position)
        {
            click (position);
            down (position, 2);
            target.mouseDoubleClick (event (position, juce::ModifierKeys::leftButtonModifier, 2));
            up (position);
        }

    private:
        juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys modifiers, int numberOfClicks) const
        {
            const auto now = juce::Time::getCurrentTime();
            return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                     juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now,
                     numberOfClicks, position != downPosition };
        }

        juce::Component& target;
        juce::Point<float> downPosition;
    };

    struct ClickCounter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override     { ++clicks; }
        int clicks = 0;
    };

    struct ValueChangeCounter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override    { ++changes; }
        int changes = 0;
    };

    /** A knob on a numbered strip of 73 x 72 frames, at the editor's knob size. */
    template <typename KnobType, int numFrames>
    struct KnobFixture : testing::Test
    {
        KnobFixture()
        {
            knob.setImage (strip.image, numFrames);
            knob.setBounds (0, 0, 73, 72);
            knob.setVisible (true);
        }

        NumberedStrip strip { 73, 72, numFrames };
        KnobType knob { "knob" };
    };

    /** A button on a numbered strip, shown at the frame size, with a listener counting clicks. */
    template <typename ButtonType, int width, int height, int numFrames>
    struct ButtonFixture : testing::Test
    {
        ButtonFixture()
        {
            button.setImage (strip.image);
            button.setBounds (0, 0, width, height);
            button.setVisible (true);
            button.addListener (&listener);
        }

        ~ButtonFixture() override   { button.removeListener (&listener); }

        const juce::Point<float> inside { (float) width * 0.5f, (float) height * 0.5f };
        NumberedStrip strip { width, height, numFrames };
        ButtonType button { "button" };
        ClickCounter listener;
    };
}
