#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Which keys the window and its controls take for themselves. A key with Ctrl, Alt or Command is
    a shortcut of the host's or the system's, never a control's; Shift is the control's (a fine
    step, Tab backwards). */
namespace ControlKeys
{
    /** Without Ctrl, Alt or Command; Shift may be down. */
    inline bool isPlain (const juce::KeyPress& key) noexcept
    {
        const auto modifiers = key.getModifiers();
        return ! (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown());
    }

    /** Space or Return, plain: what presses a button or opens a field's menu, as on every button
        of the system. */
    inline bool isPress (const juce::KeyPress& key) noexcept
    {
        return isPlain (key) && (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey));
    }
}
