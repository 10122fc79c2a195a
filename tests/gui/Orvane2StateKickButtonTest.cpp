/*
 * Checks a momentary two-frame button: frame 1 shows while the mouse holds it, and the click is
 * sent on release. Without an image it still takes clicks, so it can serve as an invisible hit
 * area.
 */
#include "ControlTestSupport.h"

#include "gui/controls/Orvane2StateKickButton.h"

#include <gtest/gtest.h>

using Orvane2StateKickButtonTest = ControlTest::ButtonFixture<Orvane2StateKickButton, 132, 51, 2>;

TEST_F (Orvane2StateKickButtonTest, ShowsPressedOnlyWhileHeldAndNeverLatches)
{
    ControlTest::Mouse mouse (button);

    mouse.down (inside);
    EXPECT_EQ (strip.frameShown (button), 1);
    EXPECT_EQ (listener.clicks, 0);

    mouse.up (inside);
    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (listener.clicks, 1);
}

TEST_F (Orvane2StateKickButtonTest, ReleasingOutsideSendsNoClick)
{
    ControlTest::Mouse mouse (button);

    mouse.down (inside);
    // The point lies outside the 132 x 51 button. The drag has to come before the release, since
    // it is what tells the button that the mouse has left.
    mouse.drag ({ 200.0f, 90.0f });
    mouse.up ({ 200.0f, 90.0f });

    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_EQ (listener.clicks, 0);
}

TEST_F (Orvane2StateKickButtonTest, IgnoresTheToggleStateWhenDrawing)
{
    button.setClickingTogglesState (true);
    ControlTest::Mouse (button).click (inside);

    EXPECT_TRUE (button.getToggleState());
    // Latching did switch the toggle state on, yet the released frame is drawn.
    EXPECT_EQ (strip.frameShown (button), 0);
}

TEST_F (Orvane2StateKickButtonTest, WithoutAnImageIsAnInvisibleHitArea)
{
    Orvane2StateKickButton hitArea ("type1ShortcutButton_");
    hitArea.setBounds (0, 0, 57, 10);
    hitArea.setVisible (true);
    ControlTest::ClickCounter counter;
    hitArea.addListener (&counter);

    ControlTest::Mouse mouse (hitArea);
    mouse.down ({ 20.0f, 5.0f });
    // Drawn while held, when a button with an image would show its pressed frame.
    EXPECT_TRUE (ControlTest::drawsNothing (hitArea));
    mouse.up ({ 20.0f, 5.0f });

    EXPECT_EQ (counter.clicks, 1);
    hitArea.removeListener (&counter);
}
