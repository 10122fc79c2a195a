#include "EditorTestSupport.h"

#include "gui/presets/PresetTestSupport.h"

namespace
{
    using namespace EditorTest;
    using Role = juce::AccessibilityRole;
    using Action = juce::AccessibilityActionType;

    /** The accessibility handler a screen reader would get for one of the window's own components
        (the framework hands them out only to components on a screen; these are built the same way). */
    std::unique_ptr<juce::AccessibilityHandler> handlerOf (juce::Component& component)
    {
        if (auto* slider = dynamic_cast<OrvaneSlider*> (&component))           return slider->createAccessibilityHandler();
        if (auto* button = dynamic_cast<OrvaneButton*> (&component))           return button->createAccessibilityHandler();
        if (auto* menu = dynamic_cast<OrvaneOptionMenuTree*> (&component))     return menu->createAccessibilityHandler();
        if (auto* alert = dynamic_cast<OrvaneAlertComponent*> (&component))    return alert->createAccessibilityHandler();
        if (auto* browser = dynamic_cast<OrvaneFileBrowser*> (&component))     return browser->createAccessibilityHandler();
        if (auto* prompt = dynamic_cast<OrvaneNewFolderComponent*> (&component)) return prompt->createAccessibilityHandler();
        if (auto* about = dynamic_cast<OrvaneSplashScreen*> (&component))      return about->createAccessibilityHandler();
        return nullptr;
    }

    juce::String valueOf (const juce::AccessibilityHandler& handler)
    {
        auto* value = handler.getValueInterface();
        return value != nullptr ? value->getCurrentValueAsString() : juce::String ("(none)");
    }

    constexpr int noParameter = -1;

    struct EditorAccessibility : PluginEditorTest
    {
        EditorAccessibility()   { keepRunningOnXErrors(); }   // its menus may open on a screen

        /** The gestures the host saw since the last clear, each checked to be whole. */
        std::vector<Gesture> gestures()
        {
            juce::String fault;
            auto result = gesturesIn (host.events, fault);
            EXPECT_TRUE (fault.isEmpty()) << fault;
            return result;
        }
    };
}

TEST_F (EditorAccessibility, EveryControlTellsAReaderItsRoleNameAndTheHostsValueAndActsAsAHand)
{
    PresetTest::VirtualScreen screen;   // the menus drop down on it
    ASSERT_EQ (presets.load (processor, "a.tzpr"), PatchResult::presetLoaded);
    processor.setActivePresetPath ("a.tzpr");
    open();
    for (int pass = 0; pass < 3; ++pass)
        editor->timerCallback();

    // In the window's order, each row acting on the state the rows above left. A parameter's
    // value must read exactly as the host's own text, before and after the reader's action.
    const struct Row
    {
        const char* name;
        Role role;
        const char* title;
        const char* valueBefore;
        const char* description;
        std::function<void (juce::AccessibilityHandler&)> act;
        int parameter;
        float after;                        // the parameter's value afterwards
        std::function<bool()> effect = {};  // what else the action must have done
    } rows[] {
        { "fileButton_", Role::button, "File", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, noParameter, 0.0f,
          [] { return juce::PopupMenu::dismissAllActiveMenus(); } },
        { "presetMenu_", Role::comboBox, "Preset", "a", "",
          [] (auto& h) { h.getActions().invoke (Action::showMenu); }, noParameter, 0.0f,
          [] { return juce::PopupMenu::dismissAllActiveMenus(); } },
        { "presetDecButton_", Role::button, "Previous preset", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, noParameter, 0.0f,
          [this] { return processor.getActivePresetPath() == "b.tzpr"; } },
        { "presetIncButton_", Role::button, "Next preset", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, noParameter, 0.0f,
          [this] { return processor.getActivePresetPath() == "a.tzpr"; } },
        { "abCopyButton_", Role::button, "Copy A to B", "(none)", "",
          [this] (auto& h) { processor.setParameter (Index::mix, 0.8f); h.getActions().invoke (Action::press); }, noParameter, 0.0f,
          [this] { processor.setActiveChannel (1); const bool copied = processor.getParameter (Index::mix) == 0.8f;
                   processor.setActiveChannel (0); return copied; } },
        { "stereoSpreadButton_", Role::toggleButton, "Stereo", "Off", "",
          [] (auto& h) { h.getActions().invoke (Action::toggle); }, Index::stereo, 1.0f },
        { "rateKnob_", Role::slider, "Rate", "2.00", "0.35 Hz",
          [] (auto& h) { h.getValueInterface()->setValue (0.5); }, Index::rate, 0.5f },
        { "rateKnob_", Role::slider, "Rate", "5.00", "2.00 Hz",
          [] (auto& h) { auto* v = h.getValueInterface(); v->setValue (v->getCurrentValue() + v->getRange().getInterval()); },
          Index::rate, 0.51f },
        { "syncButton_", Role::toggleButton, "Sync", "Off", "",
          [] (auto& h) { h.getActions().invoke (Action::toggle); }, Index::sync, 1.0f,
          [this] { return child ("rateSyncKnob_").isVisible() && ! child ("rateKnob_").isVisible(); } },
        { "rateSyncKnob_", Role::slider, "Rate", "1.67", "1/1",
          [] (auto& h) { h.getValueInterface()->setValueAsString ("3.89"); }, Index::rateSync, 7.0f / 18.0f },
        { "typeKnob_", Role::slider, "Type", "Type 1", "Ensemble",
          [] (auto& h) { h.getValueInterface()->setValueAsString ("Type 3"); }, Index::chorusType, 1.0f },
        { "typeKnob_", Role::slider, "Type", "Type 3", "Tribunal",
          [] (auto& h) { auto* v = h.getValueInterface(); v->setValue (v->getCurrentValue() - v->getRange().getInterval()); },
          Index::chorusType, 0.5f },
        { "type1ShortcutButton_", Role::button, "Ensemble", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, Index::chorusType, 0.0f },
        { "type3ShortcutButton_", Role::button, "Tribunal", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, Index::chorusType, 1.0f },
        { "type2ShortcutButton_", Role::button, "Dimension", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, Index::chorusType, 0.5f },
        { "levelKnob_", Role::slider, "Level", "5.00", "",
          [] (auto& h) { h.getValueInterface()->setValueAsString ("7.25"); }, Index::level, 0.725f },
        { "depthKnob_", Role::slider, "Depth", "1.00", "",
          [] (auto& h) { h.getValueInterface()->setValue (0.0); }, Index::depth, 0.0f },
        { "mixKnob_", Role::slider, "Mix", "8.00", "",
          [] (auto& h) { h.getValueInterface()->setValue (1.0); }, Index::mix, 1.0f },
        { "aboutShowButton_", Role::button, "About", "(none)", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, noParameter, 0.0f,
          [this] { const bool shown = child ("aboutContainer_").isVisible(); child<OrvaneSplashScreen> ("aboutContainer_").hide(); return shown; } },
        { "bypassButton_", Role::toggleButton, "Effect On", "On", "",
          [] (auto& h) { h.getActions().invoke (Action::toggle); }, Index::onBypass, 0.0f },
        { "bypassButton_", Role::toggleButton, "Effect On", "Off", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, Index::onBypass, 1.0f },
        { "abButton_", Role::button, "Channel", "A", "",
          [] (auto& h) { h.getActions().invoke (Action::press); }, noParameter, 0.0f,
          [this] { return processor.getActiveChannel() == 1 && gestures().size() == (size_t) ParameterTable::count; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.name) + ", " + row.valueBefore);
        auto& component = child (row.name);
        ASSERT_TRUE (component.isVisible());
        const auto handler = handlerOf (component);
        ASSERT_NE (handler, nullptr);

        EXPECT_EQ (handler->getRole(), row.role);
        EXPECT_EQ (handler->getTitle(), row.title);
        EXPECT_EQ (valueOf (*handler), row.valueBefore);
        EXPECT_EQ (handler->getDescription(), row.description);

        // A control bound to a parameter reads as the host's text of it (a model name has no value).
        const bool showsParameter = row.parameter != noParameter && handler->getValueInterface() != nullptr;

        if (showsParameter)
            EXPECT_EQ (valueOf (*handler), processor.getParameterText (row.parameter)) << "not the host's text";

        if (row.role == Role::toggleButton)
            EXPECT_EQ (handler->getCurrentState().isChecked(), child<juce::Button> (row.name).getToggleState());

        host.clear();
        row.act (*handler);
        PresetTest::pumpPending();   // a press is the button's own click, which comes as a message

        if (row.parameter != noParameter)
        {
            EXPECT_NEAR (processor.getParameter (row.parameter), row.after, 1.0e-6f);

            if (showsParameter)
                EXPECT_EQ (valueOf (*handler), processor.getParameterText (row.parameter)) << "not the host's text";

            // One whole gesture on the control's parameter, ending on the value it holds.
            const auto seen = gestures();
            ASSERT_EQ (seen.size(), 1u);
            EXPECT_EQ (seen[0].index, row.parameter);
            ASSERT_FALSE (seen[0].values.empty());
            EXPECT_EQ (ParameterTable::sanitise (row.parameter, seen[0].values.back()), processor.getParameter (row.parameter));
        }

        if (row.effect)
            EXPECT_TRUE (row.effect());

        editor->timerCallback();
        PresetTest::pumpPending();
    }

    // After the switch to B: the value says so, and the copy button names the new direction.
    EXPECT_EQ (valueOf (*handlerOf (child ("abButton_"))), "B");
    EXPECT_EQ (handlerOf (child ("abCopyButton_"))->getTitle(), "Copy B to A");
}

TEST_F (EditorAccessibility, PresetFieldSaysWhenTheSoundWasChanged)
{
    processor.setActivePresetPath ("a.tzpr");
    open();
    auto& depth = child<OrvaneSlider> ("depthKnob_");
    depth.setValueByUser (0.55);
    editor->timerCallback();

    EXPECT_EQ (presetName(), "a*");
    EXPECT_EQ (valueOf (*handlerOf (child ("presetMenu_"))), "a, modified");
}

TEST_F (EditorAccessibility, TabAndAReaderWalkThePanelInItsReadingOrder)
{
    open();
    const auto namesIn = [] (const std::vector<juce::Component*>& components)
    {
        juce::StringArray names;
        for (auto* c : components)
            names.add (c->getName());
        return names;
    };

    EXPECT_TRUE (editor->getWantsKeyboardFocus());
    EXPECT_TRUE (editor->isKeyboardFocusContainer());
    EXPECT_EQ (namesIn (editor->createKeyboardFocusTraverser()->getAllComponents (editor.get())), tabOrder);

    // A screen reader reads the model names too, right after the lever they stand beside.
    auto readingOrder = tabOrder;
    readingOrder.insert (tabOrder.indexOf ("typeKnob_") + 1, "type1ShortcutButton_");
    readingOrder.insert (tabOrder.indexOf ("typeKnob_") + 2, "type2ShortcutButton_");
    readingOrder.insert (tabOrder.indexOf ("typeKnob_") + 3, "type3ShortcutButton_");
    EXPECT_EQ (namesIn (editor->createFocusTraverser()->getAllComponents (editor.get())), readingOrder);

    // With sync on, the rate-sync knob takes the rate's place.
    child<juce::Button> ("syncButton_").triggerClick();
    PresetTest::pumpPending();
    auto synced = tabOrder;
    synced.set (tabOrder.indexOf ("rateKnob_"), "rateSyncKnob_");
    EXPECT_EQ (namesIn (editor->createKeyboardFocusTraverser()->getAllComponents (editor.get())), synced);
}

TEST_F (EditorAccessibility, KeysOnTheControlsChangeTheHostsValuesOneGestureEach)
{
    open();

    const struct { const char* control; juce::KeyPress key; int parameter; float after; } presses[] {
        { "rateKnob_",  juce::KeyPress (juce::KeyPress::upKey),                                      Index::rate,       0.21f },
        { "rateKnob_",  juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), Index::rate,       0.211f },
        { "rateKnob_",  juce::KeyPress (juce::KeyPress::pageDownKey),                                Index::rate,       0.111f },
        { "rateKnob_",  juce::KeyPress (juce::KeyPress::homeKey),                                    Index::rate,       0.0f },
        { "typeKnob_",  juce::KeyPress (juce::KeyPress::downKey),                                    Index::chorusType, 0.5f },
        { "typeKnob_",  juce::KeyPress (juce::KeyPress::downKey),                                    Index::chorusType, 1.0f },
        { "typeKnob_",  juce::KeyPress (juce::KeyPress::upKey),                                      Index::chorusType, 0.5f },
        { "bypassButton_", juce::KeyPress (juce::KeyPress::spaceKey),                                Index::onBypass,   0.0f },
        { "stereoSpreadButton_", juce::KeyPress (juce::KeyPress::returnKey),                         Index::stereo,     1.0f },
    };

    for (const auto& p : presses)
    {
        SCOPED_TRACE (juce::String (p.control) + " " + p.key.getTextDescription());
        host.clear();
        EXPECT_TRUE (child (p.control).keyPressed (p.key));
        PresetTest::pumpPending();

        EXPECT_NEAR (processor.getParameter (p.parameter), p.after, 1.0e-6f);
        const auto seen = gestures();
        ASSERT_EQ (seen.size(), 1u);
        EXPECT_EQ (seen[0].index, p.parameter);
        ASSERT_EQ (seen[0].values.size(), 1u);
        editor->timerCallback();
    }

    // Keys the window has no use for go back to the host: its transport's space bar, its shortcuts.
    for (const auto key : { juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress ('r'), juce::KeyPress (juce::KeyPress::escapeKey),
                            juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::ctrlModifier, 0) })
    {
        EXPECT_FALSE (editor->keyPressed (key)) << key.getTextDescription();
        EXPECT_FALSE (child ("depthKnob_").keyPressed (key)) << key.getTextDescription();
    }
}

TEST_F (EditorAccessibility, DialogsAreDialogsWithNamedControlsAndHideThePanelFromAReader)
{
    open();

    const struct
    {
        const char* dialog;
        const char* title;
        std::function<void()> open;
        std::function<juce::Component&()> inside;   // the dialog as it is shown (a nested one)
        juce::StringArray controls;                  // the named controls it holds, in its Tab order
    } dialogs[] {
        { "aboutContainer_", "About", [this] { click ("aboutShowButton_"); }, {}, {} },
        { "alert_", "Error", [this] { editor->performFileMenuItem (Editor::userManualItem); }, {}, { "OK" } },
        { "overwritePresetComponent_", "Warning",
          [this] { processor.setActivePresetPath ("a.tzpr"); editor->performFileMenuItem (Editor::savePresetItem); }, {}, { "OK", "Cancel" } },
        { "savePresetBrowser_", "Save As",
          [this] { editor->performFileMenuItem (Editor::savePresetAsItem);
                   auto& browser = child<OrvanePresetBrowser> ("savePresetBrowser_");
                   browser.getChooser()->setFileName ("Lead");   // SAVE is a stop once it can save
                   browser.updateButtons(); }, {},
          { documents.presetFolder().getFullPathName(), "Parent folder", "Files", "File name", "New Folder", "Save", "Cancel" } },
        { "savePresetBrowser_", "New Folder",
          [this] { auto& browser = child<OrvanePresetBrowser> ("savePresetBrowser_");
                   browser.show();
                   browser.newFolderClicked();
                   browser.getNewFolderPrompt()->getNameField().setText ("Pads");
                   browser.getNewFolderPrompt()->updateButtons(); },
          [this] () -> juce::Component& { return *child<OrvanePresetBrowser> ("savePresetBrowser_").getNewFolderPrompt(); },
          { "Folder name", "OK", "Cancel" } },
    };

    for (const auto& d : dialogs)
    {
        SCOPED_TRACE (d.title);
        d.open();
        auto& dialog = d.inside ? d.inside() : child (d.dialog);
        ASSERT_TRUE (dialog.isVisible());

        const auto handler = handlerOf (dialog);
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), Role::dialogWindow);
        EXPECT_EQ (handler->getTitle(), d.title);

        // What a reader names each stop by: our controls' titles, the framework's own (a label
        // reads as its text: the chooser's folder box shows the folder).
        juce::StringArray named;
        for (auto* c : dialog.createKeyboardFocusTraverser()->getAllComponents (&dialog))
        {
            const auto* label = dynamic_cast<juce::Label*> (c);
            named.add (handlerOf (*c) != nullptr ? handlerOf (*c)->getTitle() : label != nullptr ? label->getText() : c->getTitle());
        }
        EXPECT_EQ (named.joinIntoString (", "), d.controls.joinIntoString (", "));

        // Out of a reader's reach while the dialog covers them, as out of the mouse's.
        for (auto* name : { "depthKnob_", "bypassButton_", "presetMenu_" })
            EXPECT_FALSE (child (name).isAccessible()) << name;

        // Escape closes it, as its CANCEL (or a click on the about box) does.
        EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        PresetTest::pumpPending();
        EXPECT_FALSE (dialog.isVisible());

        if (auto* browser = dynamic_cast<OrvaneFileBrowser*> (&child (d.dialog)); browser != nullptr && browser->isVisible())
            browser->hide();

        for (auto* name : { "depthKnob_", "bypassButton_", "presetMenu_" })
            EXPECT_TRUE (child (name).isAccessible()) << name;
    }
}
