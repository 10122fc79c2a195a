#include "ControlTestSupport.h"

#include "gui/controls/OrvaneKnob.h"
#include "gui/controls/OrvaneModDelaySyncKnob.h"
#include "gui/controls/OrvaneVerticalSwitch2.h"

namespace
{
    using Key = juce::KeyPress;

    /** What the owner's listener hears: drag starts, value changes and drag ends, in order. */
    struct GestureLog : juce::Slider::Listener
    {
        void sliderDragStarted (juce::Slider*) override     { events += "begin "; }
        void sliderValueChanged (juce::Slider*) override    { events += "change "; }
        void sliderDragEnded (juce::Slider*) override       { events += "end "; }

        juce::String events;
    };

    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
    const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

    /** The three sliders of the window as their owner sets them up: a continuous knob, the
        19-step note-value knob and the three-position lever (minimum at the top). */
    struct KnobKeys : testing::Test
    {
        KnobKeys()
        {
            lever.setImage (leverStrip.image);
            lever.setBounds (0, 0, 48, 80);
            lever.travelPixels = 45.0;

            for (auto* slider : { static_cast<OrvaneSlider*> (&knob), static_cast<OrvaneSlider*> (&noteKnob), static_cast<OrvaneSlider*> (&lever) })
                slider->addListener (&log);
        }

        /** One key press as the framework delivers it; whether the slider used it. */
        bool press (OrvaneSlider& slider, int keyCode, juce::ModifierKeys modifiers = {})
        {
            return slider.keyPressed (Key (keyCode, modifiers, 0));
        }

        ControlTest::NumberedStrip leverStrip { 48, 80, 3 };
        OrvaneKnob knob { "knob" };
        OrvaneModDelaySyncKnob noteKnob { "noteKnob" };
        OrvaneVerticalSwitch2 lever { "lever" };
        GestureLog log;
    };

    constexpr double noteStep = OrvaneModDelaySyncKnob::stepInterval;
}

TEST_F (KnobKeys, ArrowsStepCoarseOrFinePagesStepFurtherAndHomeAndEndGoToTheEnds)
{
    const struct { int key; juce::ModifierKeys modifiers; double expected; } cases[] {
        { Key::upKey,       {},    0.51 },
        { Key::rightKey,    {},    0.51 },
        { Key::downKey,     {},    0.49 },
        { Key::leftKey,     {},    0.49 },
        { Key::upKey,       shift, 0.501 },
        { Key::downKey,     shift, 0.499 },
        { Key::pageUpKey,   {},    0.6 },
        { Key::pageDownKey, {},    0.4 },
        { Key::homeKey,     {},    0.0 },
        { Key::endKey,      {},    1.0 },
    };

    for (const auto& c : cases)
    {
        knob.setValue (0.5, juce::dontSendNotification);
        log.events.clear();

        EXPECT_TRUE (press (knob, c.key, c.modifiers)) << c.key;
        EXPECT_NEAR (knob.getValue(), c.expected, 1.0e-12) << c.key;
        EXPECT_EQ (log.events, "begin change end ") << "one whole gesture per press, key " << c.key;
    }
}

TEST_F (KnobKeys, SteppedSlidersMoveOneStepPerPressWhateverTheKey)
{
    const struct { int key; juce::ModifierKeys modifiers; int expectedStep; } cases[] {
        { Key::upKey, {}, 4 }, { Key::upKey, shift, 4 }, { Key::pageUpKey, {}, 4 },
        { Key::downKey, {}, 2 }, { Key::pageDownKey, {}, 2 }, { Key::leftKey, shift, 2 },
        { Key::homeKey, {}, 0 }, { Key::endKey, {}, 18 },
    };

    for (const auto& c : cases)
    {
        noteKnob.setValue (3 * noteStep, juce::dontSendNotification);
        log.events.clear();

        EXPECT_TRUE (press (noteKnob, c.key, c.modifiers)) << c.key;
        EXPECT_NEAR (noteKnob.getValue(), c.expectedStep * noteStep, 1.0e-9) << c.key;
        EXPECT_EQ (log.events, "begin change end ") << c.key;
    }
}

TEST_F (KnobKeys, LeverKeysMoveItTheWayTheyPointAndStopAtItsEnds)
{
    // The lever's minimum (Type 1) is at the top: down moves it down towards Type 3.
    const struct { double from; int key; double expected; } cases[] {
        { 0.0, Key::downKey, 0.5 }, { 0.5, Key::downKey, 1.0 }, { 1.0, Key::upKey, 0.5 },
        { 0.0, Key::rightKey, 0.5 }, { 1.0, Key::leftKey, 0.5 }, { 0.0, Key::pageDownKey, 0.5 },
        { 1.0, Key::homeKey, 0.0 }, { 0.0, Key::endKey, 1.0 },
    };

    for (const auto& c : cases)
    {
        lever.setValue (c.from, juce::dontSendNotification);
        log.events.clear();

        EXPECT_TRUE (press (lever, c.key));
        EXPECT_EQ (lever.getValue(), c.expected) << "from " << c.from << ", key " << c.key;
        EXPECT_EQ (log.events, "begin change end ");
    }

    // At an end the key is used up (it is the lever's) but nothing reaches the host: no empty gesture.
    for (const auto& [from, key] : { std::pair (0.0, (int) Key::upKey), std::pair (1.0, (int) Key::downKey), std::pair (1.0, (int) Key::endKey) })
    {
        lever.setValue (from, juce::dontSendNotification);
        log.events.clear();
        EXPECT_TRUE (press (lever, key));
        EXPECT_EQ (lever.getValue(), from);
        EXPECT_EQ (log.events, "");
    }
}

TEST_F (KnobKeys, KeysItHasNoUseForAreLeftToTheHost)
{
    knob.setValue (0.5, juce::dontSendNotification);

    const struct { int key; juce::ModifierKeys modifiers; } others[] {
        { Key::upKey, ctrl }, { Key::downKey, alt }, { Key::homeKey, ctrl }, { Key::spaceKey, {} },
        { Key::returnKey, {} }, { Key::tabKey, {} }, { 'a', {} }, { Key::escapeKey, {} },
    };

    for (const auto& key : others)
        EXPECT_FALSE (press (knob, key.key, key.modifiers)) << key.key;

    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (log.events, "");
}

TEST_F (KnobKeys, ScreenReaderSeesASliderWithTheOwnersTextsAndSetsItAsAHandDoes)
{
    knob.setTitle ("Depth");
    knob.setValueText ([] (double value) { return juce::String (value * 10.0, 2); });
    knob.setValueDescription ([] (double value) { return juce::String (value * 100.0, 0) + " %"; });
    knob.setValue (0.2, juce::dontSendNotification);

    const auto handler = knob.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ (handler->getTitle(), "Depth");
    EXPECT_EQ (handler->getDescription(), "20 %");

    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_FALSE (value->isReadOnly());
    EXPECT_EQ (value->getCurrentValueAsString(), "2.00");
    EXPECT_EQ (value->getRange().getMinimumValue(), 0.0);
    EXPECT_EQ (value->getRange().getMaximumValue(), 1.0);
    EXPECT_EQ (value->getRange().getInterval(), OrvaneSlider::coarseStep);   // a reader's increase = an arrow key

    const struct { std::function<void()> action; double expected; const char* gesture; } actions[] {
        { [&] { value->setValue (0.75); },                                                  0.75, "begin change end " },
        { [&] { value->setValue (value->getCurrentValue() + value->getRange().getInterval()); }, 0.76, "begin change end " },
        { [&] { value->setValueAsString ("3.00"); },                                        0.3,  "begin change end " },
        { [&] { value->setValueAsString ("2.5"); },                                         0.25, "begin change end " },
        { [&] { value->setValueAsString ("loud"); },                                        0.25, "" },   // no number, no change
        { [&] { value->setValue (0.25); },                                                  0.25, "" },   // the same value: nothing sent
        { [&] { value->setValue (7.0); },                                                   1.0,  "begin change end " },
    };

    for (const auto& a : actions)
    {
        log.events.clear();
        a.action();
        EXPECT_NEAR (knob.getValue(), a.expected, 1.0e-9);
        EXPECT_EQ (log.events, a.gesture);
    }

    EXPECT_EQ (value->getCurrentValueAsString(), "10.00");
    EXPECT_EQ (handler->getDescription(), "100 %");
}

TEST_F (KnobKeys, SteppedTextsNameTheirStepsExactly)
{
    const juce::StringArray types { "Type 1", "Type 2", "Type 3" };
    lever.setValueText ([&] (double value) { return types[juce::roundToInt (value * 2.0)]; });

    const auto handler = lever.createAccessibilityHandler();
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getRange().getInterval(), 0.5);

    value->setValueAsString ("type 3");
    EXPECT_EQ (lever.getValue(), 1.0);
    value->setValueAsString ("Type 2");
    EXPECT_EQ (lever.getValue(), 0.5);
    EXPECT_EQ (value->getCurrentValueAsString(), "Type 2");

    log.events.clear();
    value->setValueAsString ("Type 4");
    value->setValueAsString ("2");
    EXPECT_EQ (lever.getValue(), 0.5);
    EXPECT_EQ (log.events, "");

    // Without a text of its own the slider reads as the framework writes it.
    noteKnob.setValue (3 * noteStep, juce::dontSendNotification);
    EXPECT_EQ (noteKnob.createAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "1/1");
    EXPECT_EQ (noteKnob.createAccessibilityHandler()->getDescription(), "");
}

TEST_F (KnobKeys, TakesTheKeyboardFocusFromTheKeyboardOnly)
{
    // Tab reaches it; a click leaves the keyboard where it was (with the host, in a host's window).
    for (auto* slider : { static_cast<OrvaneSlider*> (&knob), static_cast<OrvaneSlider*> (&lever) })
    {
        EXPECT_TRUE (slider->getWantsKeyboardFocus());
        EXPECT_FALSE (slider->getMouseClickGrabsKeyboardFocus());
    }
}
