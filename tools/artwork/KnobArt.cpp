/*
 * Renders the rotary knobs as strips with one frame per position, spread evenly over the sweep.
 * Both kinds of knob go through drawStrip and differ only in the marks printed around them. Marks,
 * skirt and pointer take their angles from angleFor, in radians clockwise from the top, which is
 * what keeps the pointer in line with the marks. The light on the metal is fixed, so only the
 * flutes and the pointer turn from frame to frame.
 */
#include "KnobArt.h"

namespace KnobArt
{
namespace
{
    // Runs from -150 to 150 degrees and leaves a gap of 60 at the bottom.
    constexpr float sweepDegrees = 300.0f;
    // The marks begin at 27.5 from the centre, outside this radius.
    constexpr float skirtRadius = 24.0f;
    constexpr float capRadius = 16.5f;

    // Steps of the note-value knob that are straight notes (whole bars and plain note values).
    constexpr bool isStraightNote (int step) noexcept
    {
        // The numbers are positions in the knob's list of steps, so this has to change along with
        // the order of that list.
        return step <= 3 || step == 5 || step == 8 || step == 11 || step == 14 || step == 17;
    }

    float angleFor (float proportion) noexcept
    {
        // A proportion of 0 gives -150 degrees, 0.5 points straight up and 1 gives 150.
        return juce::degreesToRadians (-sweepDegrees * 0.5f + sweepDegrees * proportion);
    }

    juce::Point<float> polar (juce::Point<float> centre, float radius, float angle) noexcept
    {
        return centre.getPointOnCircumference (radius, angle);
    }

    juce::Point<float> knobCentre (juce::Rectangle<float> frame) noexcept
    {
        return { frame.getCentreX(), frame.getCentreY() + 0.5f };
    }

    void drawTicks (juce::Graphics& g, juce::Point<float> centre, int numTicks)
    {
        for (int i = 0; i < numTicks; ++i)
        {
            // First, last and middle ticks are the strong ones. With 11 ticks these are 0, 5 and
            // 10, the ticks lie 30 degrees apart and number 5 is at the top. Fewer than two ticks
            // would divide by zero below.
            const bool major = i == 0 || i == numTicks - 1 || i == numTicks / 2;
            const float angle = angleFor ((float) i / (float) (numTicks - 1));
            g.setColour (major ? Palette::print : Palette::print.withAlpha (0.75f));
            // Both kinds end at radius 33; a major tick starts one unit further in.
            g.drawLine ({ polar (centre, major ? 27.5f : 28.5f, angle), polar (centre, 33.0f, angle) }, major ? 1.6f : 1.1f);
        }
    }

    void drawDots (juce::Graphics& g, juce::Point<float> centre, int numSteps)
    {
        for (int i = 0; i < numSteps; ++i)
        {
            // There is a dot for each frame, at the angle the pointer has in that frame. As with
            // the ticks, at least two steps are needed.
            const float radius = isStraightNote (i) ? 1.45f : 0.95f;
            g.setColour (isStraightNote (i) ? Palette::print : Palette::print.withAlpha (0.7f));
            g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f)
                               .withCentre (polar (centre, 30.5f, angleFor ((float) i / (float) (numSteps - 1)))));
        }
    }

    void drawSkirt (juce::Graphics& g, juce::Point<float> centre, float angle)
    {
        const auto skirt = juce::Rectangle<float> (skirtRadius * 2.0f, skirtRadius * 2.0f).withCentre (centre);

        juce::Path outline;
        outline.addEllipse (skirt);
        juce::DropShadow (juce::Colours::black.withAlpha (0.85f), 6, { 1, 3 }).drawForPath (g, outline);

        g.setGradientFill ({ juce::Colour (0xff33373e), centre.x, skirt.getY(),
                             juce::Colour (0xff0d0f12), centre.x, skirt.getBottom(), false });
        g.fillEllipse (skirt);

        // Knurling turns with the knob; alternate light and dark flutes.
        constexpr int numFlutes = 48;

        for (int i = 0; i < numFlutes; ++i)
        {
            // Flutes are 7.5 degrees apart. Counting starts at the knob's own angle, so the first
            // one lies under the pointer's notch.
            const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) numFlutes;
            // Brightest where a is -45 degrees, at the upper left, with an alpha of 0.18, and down
            // to 0.05 opposite. It uses the flute's final angle and not its number, so the light
            // stays still while the flutes move through it.
            const float lightness = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);   // lit from the upper left
            g.setColour (juce::Colours::white.withAlpha (0.05f + 0.13f * lightness));
            g.drawLine ({ polar (centre, capRadius + 3.2f, a), polar (centre, skirtRadius - 0.6f, a) }, 0.8f);
        }

        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawEllipse (skirt, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawEllipse (skirt.reduced (1.2f), 0.6f);
    }

    void drawCap (juce::Graphics& g, juce::Point<float> centre, Group group)
    {
        // The group affects nothing but this ring: modulation knobs get the accent colour, the
        // others cream.
        const auto ringColour = group == Group::modulation ? Palette::accent : Palette::print;
        const auto ring = juce::Rectangle<float> ((capRadius + 1.6f) * 2.0f, (capRadius + 1.6f) * 2.0f).withCentre (centre);
        g.setColour (juce::Colour (0xff08090b));
        g.fillEllipse (ring.expanded (0.8f));
        g.setColour (ringColour.withAlpha (0.85f));
        g.drawEllipse (ring, 1.1f);

        const auto cap = juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (centre);
        juce::ColourGradient metal (juce::Colour (0xfff2f4f6), cap.getX() + cap.getWidth() * 0.3f, cap.getY() + cap.getHeight() * 0.22f,
                                    juce::Colour (0xff6f757d), cap.getRight(), cap.getBottom(), true);
        metal.addColour (0.45, juce::Colour (0xffb9bec5));
        g.setGradientFill (metal);
        g.fillEllipse (cap);

        // Spun finish: fine concentric rings with a varying sheen, fixed to the light, not to the knob.
        juce::Random random (7351);

        // The generator starts from the same seed on each call, so the rings match in all frames;
        // otherwise the cap would flicker as the knob turns. The 17 rings run from 1.5 to 15.9,
        // inside the cap's edge.
        for (float r = 1.5f; r < capRadius; r += 0.9f)
        {
            g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.035f + random.nextFloat() * 0.05f));
            g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre), 0.5f);
        }

        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.drawEllipse (cap, 0.8f);
    }

    void drawPointer (juce::Graphics& g, juce::Point<float> centre, float angle)
    {
        // An engraved black line across the cap, continued as a cream notch on the skirt.
        g.setColour (juce::Colour (0xff101216));
        g.drawLine ({ polar (centre, 4.0f, angle), polar (centre, capRadius - 1.2f, angle) }, 2.6f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // The shift is applied after polar, so the light edge lies below the groove on the picture
        // at whatever angle the pointer stands.
        g.drawLine ({ polar (centre, 4.5f, angle).translated (0.0f, 1.2f), polar (centre, capRadius - 1.6f, angle).translated (0.0f, 1.2f) }, 0.6f);

        juce::Path notch;
        // Runs from 19.5 to 23 on the skirt, and the rounded ends add 1.2 at either end. It is
        // stroked after the flutes to cover them.
        notch.startNewSubPath (polar (centre, capRadius + 3.0f, angle));
        notch.lineTo (polar (centre, skirtRadius - 1.0f, angle));
        g.setColour (Palette::print);
        g.strokePath (notch, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Image drawStrip (const OrvaneArtwork::Picture& picture, Group group, bool stepped)
    {
        return Drawing::makeStrip (picture, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
        {
            const auto centre = knobCentre (area);
            // Frame 0 is fully left and the last frame fully right, so the strip needs at least
            // two frames. With 101 frames each one turns the knob by 3 degrees.
            const float angle = angleFor ((float) frame / (float) (picture.numFrames - 1));

            // Stepped knobs get as many dots as the strip has frames, while the 11 ticks do not
            // depend on the frame count.
            if (stepped)
                drawDots (g, centre, picture.numFrames);
            else
                drawTicks (g, centre, 11);

            // The order matters: the cap's ring covers the middle of the skirt, and the pointer
            // crosses both.
            drawSkirt (g, centre, angle);
            drawCap (g, centre, group);
            drawPointer (g, centre, angle);
        });
    }
}

juce::Image continuous (const OrvaneArtwork::Picture& picture, Group group)
{
    return drawStrip (picture, group, false);
}

juce::Image stepped (const OrvaneArtwork::Picture& picture, Group group)
{
    return drawStrip (picture, group, true);
}
}
