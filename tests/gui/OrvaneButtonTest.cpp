#include "ControlTestSupport.h"

#include "gui/controls/Orvane2StateButton.h"
#include "gui/controls/Orvane2StateKickButton.h"
#include "gui/controls/Orvane4StateButton3PDT.h"
#include "support/MessagePump.h"

namespace
{
    using Key = juce::KeyPress;
    using MessagePump::pumpPending;

    /** The three kinds of button in the window, each with a listener counting its clicks. */
    struct ButtonKeys : testing::Test
    {
        ButtonKeys()
        {
            for (auto* button : buttons())
                button->addListener (&clicks);
        }

        ~ButtonKeys() override
        {
            for (auto* button : buttons())
                button->removeListener (&clicks);
        }

        std::vector<OrvaneButton*> buttons()    { return { &latching, &momentary, &footswitch }; }

        Orvane2StateButton latching { "latching" };
        Orvane2StateKickButton momentary { "momentary" };
        Orvane4StateButton3PDT footswitch { "footswitch" };
        ControlTest::ClickCounter clicks;
    };
}

TEST_F (ButtonKeys, SpaceAndReturnClickAsTheMouseDoesOtherKeysAreTheHosts)
{
    const struct { int key; juce::ModifierKeys modifiers; bool clicks; } keys[] {
        { Key::spaceKey, {}, true },
        { Key::returnKey, {}, true },
        { Key::spaceKey, juce::ModifierKeys::ctrlModifier, false },
        { Key::returnKey, juce::ModifierKeys::altModifier, false },
        { Key::tabKey, {}, false },
        { 'x', {}, false },
    };

    for (auto* button : buttons())
    {
        for (const auto& k : keys)
        {
            clicks.clicks = 0;
            const bool wasOn = button->getToggleState();

            EXPECT_EQ (button->keyPressed (Key (k.key, k.modifiers, 0)), k.clicks) << button->getName() << " key " << k.key;
            pumpPending();   // the framework's click comes as a message, as a mouse click's does

            EXPECT_EQ (clicks.clicks, k.clicks ? 1 : 0) << button->getName() << " key " << k.key;
            EXPECT_EQ (button->getToggleState() != wasOn, k.clicks && button->getClickingTogglesState()) << button->getName();
        }
    }

    // A disabled button leaves the key alone.
    latching.setEnabled (false);
    EXPECT_FALSE (latching.keyPressed (Key (Key::spaceKey)));
}

TEST_F (ButtonKeys, ScreenReaderSeesASwitchOrAButtonWhoseActionsAreItsClick)
{
    latching.setTitle ("Stereo");
    latching.setValueText ([this] { return juce::String (latching.getToggleState() ? "On" : "Off"); });
    momentary.setTitle ("Next preset");

    const struct
    {
        OrvaneButton& button;
        juce::AccessibilityRole role;
        juce::String title;
        bool hasValue;
        std::vector<juce::AccessibilityActionType> actions;
    } cases[] {
        { latching,   juce::AccessibilityRole::toggleButton, "Stereo",      true,  { juce::AccessibilityActionType::press, juce::AccessibilityActionType::toggle } },
        { momentary,  juce::AccessibilityRole::button,       "Next preset", false, { juce::AccessibilityActionType::press } },
        { footswitch, juce::AccessibilityRole::toggleButton, "footswitch",  false, { juce::AccessibilityActionType::press, juce::AccessibilityActionType::toggle } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        const auto handler = c.button.createAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), c.role);
        EXPECT_EQ (handler->getTitle(), c.title);   // without a title, the button's text
        EXPECT_EQ (handler->getValueInterface() != nullptr, c.hasValue);
        EXPECT_EQ (handler->getCurrentState().isCheckable(), c.role == juce::AccessibilityRole::toggleButton);
        EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::showMenu));

        for (const auto action : c.actions)
        {
            clicks.clicks = 0;
            const bool wasOn = c.button.getToggleState();
            EXPECT_TRUE (handler->getActions().invoke (action));
            pumpPending();
            EXPECT_EQ (clicks.clicks, 1);
            EXPECT_EQ (c.button.getToggleState() != wasOn, c.button.getClickingTogglesState());
            EXPECT_EQ (handler->getCurrentState().isChecked(), c.role == juce::AccessibilityRole::toggleButton && c.button.getToggleState());
        }
    }

    latching.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (latching.createAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "On");
    EXPECT_TRUE (latching.createAccessibilityHandler()->getValueInterface()->isReadOnly());

    // The owner may tell another role: a latching switch between two settings is a button.
    latching.setAccessibleRole (juce::AccessibilityRole::button);
    const auto asButton = latching.createAccessibilityHandler();
    EXPECT_EQ (asButton->getRole(), juce::AccessibilityRole::button);
    EXPECT_FALSE (asButton->getCurrentState().isCheckable());
    EXPECT_FALSE (asButton->getActions().contains (juce::AccessibilityActionType::toggle));
}
