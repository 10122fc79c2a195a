/*
 * Paints a picture component from a numbered strip and reads the frame back from its pixels, with
 * and without an image.
 */
#include "ControlTestSupport.h"

#include "gui/controls/OrvaneImage.h"

#include <gtest/gtest.h>

TEST (OrvaneImageTest, ShowsTheChosenFrameOverItsWholeBounds)
{
    ControlTest::NumberedStrip strip (10, 8, 5);
    OrvaneImage image ("picture");
    image.setImage (strip.image, 5);
    image.setBounds (0, 0, 30, 24);

    EXPECT_EQ (strip.frameShown (image), 0);

    image.setFrameIndex (4);
    EXPECT_EQ (strip.frameShown (image, juce::Point<int> { 0, 0 }), 4);
    // At 30 x 24 the 10 x 8 frame is stretched three times, so the far corner is painted too.
    EXPECT_EQ (strip.frameShown (image, juce::Point<int> { 29, 23 }), 4);
}

TEST (OrvaneImageTest, WithoutAnImageDrawsNothing)
{
    OrvaneImage image ("picture");
    image.setBounds (0, 0, 30, 24);
    image.setFrameIndex (2);

    EXPECT_TRUE (ControlTest::drawsNothing (image));
}
