#include "OrvaneButton.h"
#include "ControlKeys.h"
#include "ReadOnlyAccessibleText.h"

namespace
{
    bool isSwitch (juce::AccessibilityRole role) noexcept
    {
        return role == juce::AccessibilityRole::toggleButton;
    }

    /** A button as a screen reader sees it. Every action is the button's own click, so whatever a
        reader does goes where a mouse click goes. */
    class OrvaneButtonAccessibility : public juce::AccessibilityHandler
    {
    public:
        explicit OrvaneButtonAccessibility (OrvaneButton& buttonToWrap)
            : juce::AccessibilityHandler (buttonToWrap, buttonToWrap.getAccessibleRole(),
                                          actionsFor (buttonToWrap), interfacesFor (buttonToWrap)),
              button (buttonToWrap)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            auto state = juce::AccessibilityHandler::getCurrentState();

            if (isSwitch (getRole()))
            {
                state = state.withCheckable();

                if (button.getToggleState())
                    state = state.withChecked();
            }

            return state;
        }

        juce::String getTitle() const override
        {
            const auto title = juce::AccessibilityHandler::getTitle();
            return title.isNotEmpty() ? title : button.getButtonText();
        }

    private:
        static juce::AccessibilityActions actionsFor (OrvaneButton& button)
        {
            const auto click = [&button] { button.triggerClick(); };
            auto actions = juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, click);

            if (isSwitch (button.getAccessibleRole()))
                actions.addAction (juce::AccessibilityActionType::toggle, click);

            return actions;
        }

        static Interfaces interfacesFor (OrvaneButton& button)
        {
            if (! button.hasValueText())
                return {};

            return { std::make_unique<ReadOnlyAccessibleText> ([&button] { return button.getValueText(); }) };
        }

        OrvaneButton& button;
    };
}

OrvaneButton::OrvaneButton (const juce::String& name)
    : juce::Button (name)
{
    // Reached by Tab; a click leaves the keyboard where it was: with the host, whose space bar
    // (its transport) would otherwise click the button a second time, or in a dialog's name box.
    setMouseClickGrabsKeyboardFocus (false);
}

void OrvaneButton::setValueText (ValueText newText)
{
    valueText = std::move (newText);
    invalidateAccessibilityHandler();
}

juce::String OrvaneButton::getValueText() const
{
    return valueText != nullptr ? valueText() : juce::String();
}

void OrvaneButton::setAccessibleRole (juce::AccessibilityRole newRole)
{
    role = newRole;
    invalidateAccessibilityHandler();
}

juce::AccessibilityRole OrvaneButton::getAccessibleRole() const noexcept
{
    if (role.has_value())
        return *role;

    return getClickingTogglesState() ? juce::AccessibilityRole::toggleButton : juce::AccessibilityRole::button;
}

bool OrvaneButton::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && ControlKeys::isPress (key))
    {
        triggerClick();
        return true;
    }

    return false;
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneButton::createAccessibilityHandler()
{
    return std::make_unique<OrvaneButtonAccessibility> (*this);
}
