#include "EditorTestSupport.h"

namespace
{
    using namespace EditorTest;
}

TEST_F (PluginEditorTest, ChildrenInStackingOrderWithTheirBounds)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 325);
    EXPECT_EQ (e.getHeight(), 454);
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V3*> (&e.getLookAndFeel()), nullptr);

    const struct { const char* name; juce::Rectangle<int> bounds; bool visible; } layout[] {
        { "fileButton_",               { 6, 3, 58, 26 },      true },
        { "presetDecButton_",          { 263, 3, 29, 26 },    true },
        { "presetIncButton_",          { 292, 3, 29, 26 },    true },
        { "presetMenu_",               { 67, 3, 192, 26 },    true },
        { "abButton_",                 { 92, 35, 62, 23 },    true },
        { "abCopyButton_",             { 163, 30, 75, 25 },   true },
        { "bypassButton_",             { 222, 354, 90, 99 },  true },
        { "stereoSpreadButton_",       { 263, 62, 54, 22 },   true },
        { "syncButton_",               { 7, 62, 54, 22 },     true },
        { "typeKnob_",                 { 106, 137, 48, 80 },  true },
        { "type1ShortcutButton_",      { 160, 135, 57, 10 },  true },
        { "type2ShortcutButton_",      { 160, 153, 66, 10 },  true },
        { "type3ShortcutButton_",      { 160, 172, 54, 10 },  true },
        { "rateKnob_",                 { 14, 126, 73, 72 },   true },
        { "rateSyncKnob_",             { 14, 126, 73, 72 },   false },
        { "depthKnob_",                { 68, 225, 73, 72 },   true },
        { "mixKnob_",                  { 180, 225, 73, 72 },  true },
        { "levelKnob_",                { 237, 126, 73, 72 },  true },
        { "aboutShowButton_",          { 15, 383, 109, 58 },  true },
        { "aboutContainer_",           { 0, 0, 325, 455 },    false },
        { "savePresetBrowser_",        { 0, 0, 325, 454 },    false },
        { "overwritePresetComponent_", { 0, 0, 325, 454 },    false },
        { "alert_",                    { 0, 0, 325, 454 },    false },
    };

    ASSERT_EQ (e.getNumChildComponents(), (int) std::size (layout));

    for (int i = 0; i < (int) std::size (layout); ++i)
    {
        const auto* c = e.getChildComponent (i);
        EXPECT_EQ (c->getName(), layout[i].name) << "child " << i;
        EXPECT_EQ (c->getBounds(), layout[i].bounds) << layout[i].name;
        EXPECT_EQ (c->isVisible(), layout[i].visible) << layout[i].name;
    }

    // The three shortcuts and the logo button are hit areas over the panel: they draw nothing.
    for (auto* name : { "type1ShortcutButton_", "type2ShortcutButton_", "type3ShortcutButton_", "aboutShowButton_" })
        EXPECT_TRUE (ControlTest::drawsNothing (child (name))) << name;

    // The panel picture shows where no control lies; the controls draw over it.
    const auto panel = OrvaneArtwork::load (OrvaneArtwork::background);
    const auto shot = snapshotOf (e);
    EXPECT_EQ (shot.getPixelAt (200, 100), panel.getPixelAt (200, 100));
    EXPECT_NE (shot.getPixelAt (266, 404), panel.getPixelAt (266, 404));   // the footswitch
}

TEST_F (PluginEditorTest, OpensWithTheProcessorsSettingsAndSwapsTheRateKnobWithSync)
{
    processor.setParameter (Index::sync, 1.0f);
    processor.setParameter (Index::stereo, 1.0f);
    processor.setParameter (Index::onBypass, 0.0f);
    processor.setParameter (Index::depth, 0.7f);
    processor.setParameter (Index::rateSync, 0.5f);
    open();

    EXPECT_FALSE (child ("rateKnob_").isVisible());
    EXPECT_TRUE (child ("rateSyncKnob_").isVisible());
    EXPECT_EQ (child ("rateSyncKnob_").getBounds(), juce::Rectangle<int> (14, 126, 73, 72));
    EXPECT_TRUE (child<juce::Button> ("syncButton_").getToggleState());
    EXPECT_TRUE (child<juce::Button> ("stereoSpreadButton_").getToggleState());
    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("depthKnob_").getValue(), 0.7f);

    // The host turns sync off: one pass later the free rate knob is back, nothing went to the host.
    processor.setParameter (Index::sync, 0.0f);
    editor->timerCallback();
    EXPECT_TRUE (child ("rateKnob_").isVisible());
    EXPECT_FALSE (child ("rateSyncKnob_").isVisible());
    EXPECT_FALSE (child<juce::Button> ("syncButton_").getToggleState());
    EXPECT_TRUE (host.changes.empty());

    // The sync button swaps at once, without waiting for the timer.
    click ("syncButton_");
    EXPECT_FALSE (child ("rateKnob_").isVisible());
    EXPECT_TRUE (child ("rateSyncKnob_").isVisible());
}

TEST_F (PluginEditorTest, LeverShowsTheModelThatPlaysWithoutSendingAnything)
{
    open();
    auto& lever = child<juce::Slider> ("typeKnob_");

    // Host automation, values on and between the steps: the lever stands where ceil (2 x value) plays.
    for (const float value : { 0.5f, 0.0f, 0.2f, 0.51f, 1.0f, 0.01f, 0.49f, 0.5f })
    {
        processor.setParameter (Index::chorusType, value);
        editor->timerCallback();

        const auto playing = ParameterTable::modelIndexFor (processor.getParameter (Index::chorusType));
        EXPECT_EQ (lever.getValue(), 0.5 * playing) << "host value " << value;
        EXPECT_EQ (playing, ParameterTable::modelIndexFor (value)) << "the display changed the processor's value " << value;
    }

    EXPECT_TRUE (host.changes.empty());
}

TEST_F (PluginEditorTest, EveryUserChangeReachesTheHostOnceAndRefreshesSendNothing)
{
    open();

    const struct { const char* control; int index; float value; } clicks[] {
        { "bypassButton_",         Index::onBypass,   0.0f },
        { "bypassButton_",         Index::onBypass,   1.0f },
        { "stereoSpreadButton_",   Index::stereo,     1.0f },
        { "type3ShortcutButton_",  Index::chorusType, 1.0f },
        { "type2ShortcutButton_",  Index::chorusType, 0.5f },
        { "type1ShortcutButton_",  Index::chorusType, 0.0f },
        { "syncButton_",           Index::sync,       1.0f },
    };

    for (const auto& c : clicks)
    {
        host.changes.clear();
        click (c.control);
        ASSERT_EQ (host.changes.size(), 1u) << c.control;
        EXPECT_EQ (host.changes[0].index, c.index) << c.control;
        EXPECT_EQ (host.changes[0].value, c.value) << c.control;
        EXPECT_EQ (processor.getParameter (c.index), c.value) << c.control;

        editor->timerCallback();
        EXPECT_EQ (host.changes.size(), 1u) << "the refresh after " << c.control << " sent something";
    }

    // The lever: a click on its lower part goes to Type 3, one message.
    host.changes.clear();
    auto& lever = child<juce::Slider> ("typeKnob_");
    ControlTest::Mouse (lever).click ({ 24.0f, 70.0f });
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].index, (int) Index::chorusType);
    EXPECT_EQ (host.changes[0].value, 1.0f);

    // A knob drag: one message per value the knob takes, each carrying that value.
    host.changes.clear();
    auto& depth = child<juce::Slider> ("depthKnob_");
    ControlTest::Mouse mouse (depth);
    mouse.down ({ 36.0f, 36.0f });
    int valueChanges = 0;
    for (float y = 34.0f; y >= 20.0f; y -= 2.0f)
    {
        const auto before = depth.getValue();
        mouse.drag ({ 36.0f, y });
        valueChanges += depth.getValue() != before ? 1 : 0;
    }
    mouse.up ({ 36.0f, 20.0f });

    EXPECT_GT (valueChanges, 0);
    ASSERT_EQ ((int) host.changes.size(), valueChanges);
    for (const auto& change : host.changes)
        EXPECT_EQ (change.index, (int) Index::depth);
    EXPECT_EQ (host.changes.back().value, (float) depth.getValue());
    EXPECT_EQ (processor.getParameter (Index::depth), (float) depth.getValue());

    for (int pass = 0; pass < 5; ++pass)
        editor->timerCallback();
    EXPECT_EQ ((int) host.changes.size(), valueChanges);
}

TEST_F (PluginEditorTest, EveryHandOnAControlIsAGestureTheHostCanRecord)
{
    // A DAW in Touch or Latch mode records a control only between the begin and the end of its
    // gesture: every change a hand makes must come inside one, and every gesture must end.
    processor.setParameter (Index::mix, 0.8f);
    open();
    editor->timerCallback();

    const auto knobDrag = [this] (const char* name)
    {
        ControlTest::Mouse mouse (child (name));
        mouse.down ({ 36.0f, 36.0f });
        for (float y = 32.0f; y >= 16.0f; y -= 4.0f)
            mouse.drag ({ 36.0f, y });
        mouse.up ({ 36.0f, 16.0f });
    };

    const struct
    {
        const char* what;
        std::function<void()> action;
        int index;
        float lastValue;   // the value the last gesture ends on
        int gestures;      // with a value in them
    } cases[] {
        { "depth knob drag",          [&] { knobDrag ("depthKnob_"); },                    Index::depth,      -1.0f, 1 },
        { "mix knob double-click",    [&] { ControlTest::Mouse (child ("mixKnob_")).doubleClick ({ 36.0f, 36.0f }); },
                                                                                           Index::mix,        0.5f,  1 },
        { "level knob arrow key",     [&] { child ("levelKnob_").keyPressed (juce::KeyPress (juce::KeyPress::upKey)); },
                                                                                           Index::level,      -1.0f, 1 },
        { "lever click",              [&] { ControlTest::Mouse (child ("typeKnob_")).click ({ 24.0f, 70.0f }); },
                                                                                           Index::chorusType, 1.0f,  1 },
        { "footswitch",               [&] { click ("bypassButton_"); },                   Index::onBypass,   0.0f,  1 },
        { "stereo switch",            [&] { click ("stereoSpreadButton_"); },             Index::stereo,     1.0f,  1 },
        { "sync switch",              [&] { click ("syncButton_"); },                     Index::sync,       1.0f,  1 },
        { "first model name",         [&] { click ("type1ShortcutButton_"); },            Index::chorusType, 0.0f,  1 },
        { "second model name",        [&] { click ("type2ShortcutButton_"); },            Index::chorusType, 0.5f,  1 },
        { "third model name",         [&] { click ("type3ShortcutButton_"); },            Index::chorusType, 1.0f,  1 },
    };

    for (const auto& c : cases)
    {
        host.clear();
        c.action();

        juce::String fault;
        const auto gestures = gesturesIn (host.events, fault);
        EXPECT_TRUE (fault.isEmpty()) << c.what << ": " << fault;

        int withValues = 0;
        for (const auto& gesture : gestures)
        {
            EXPECT_EQ (gesture.index, c.index) << c.what;
            withValues += gesture.values.empty() ? 0 : 1;
        }

        EXPECT_EQ (withValues, c.gestures) << c.what;
        ASSERT_FALSE (host.changes.empty()) << c.what;
        EXPECT_EQ (host.changes.back().value, processor.getParameter (c.index)) << c.what;
        if (c.lastValue >= 0.0f)
            EXPECT_EQ (host.changes.back().value, c.lastValue) << c.what;

        editor->timerCallback();
    }

    // The A/B switch sends all nine values of B, each as a gesture of its own.
    host.clear();
    click ("abButton_");
    juce::String fault;
    const auto gestures = gesturesIn (host.events, fault);
    EXPECT_TRUE (fault.isEmpty()) << fault;
    ASSERT_EQ (gestures.size(), (size_t) ParameterTable::count);
    for (int i = 0; i < ParameterTable::count; ++i)
    {
        EXPECT_EQ (gestures[(size_t) i].index, i);
        ASSERT_EQ (gestures[(size_t) i].values.size(), 1u);
        EXPECT_EQ (gestures[(size_t) i].values[0], processor.getParameter (i));
    }
}

TEST_F (PluginEditorTest, WindowClosedWhileAKnobIsHeldEndsItsGesture)
{
    open();
    ControlTest::Mouse mouse (child ("depthKnob_"));
    mouse.down ({ 36.0f, 36.0f });
    mouse.drag ({ 36.0f, 20.0f });

    editor.reset();

    juce::String fault;
    const auto gestures = gesturesIn (host.events, fault);
    EXPECT_TRUE (fault.isEmpty()) << fault;
    ASSERT_EQ (gestures.size(), 1u);
    EXPECT_EQ (gestures[0].index, (int) Index::depth);
}

TEST_F (PluginEditorTest, KnobMovesMarkTheNameOnceAndALoadClearsTheMark)
{
    processor.setActivePresetPath ("a.tzpr");
    ASSERT_EQ (presets.load (processor, "a.tzpr"), PatchResult::presetLoaded);
    open();
    for (int pass = 0; pass < 3; ++pass)
        editor->timerCallback();
    EXPECT_EQ (presetName(), "a");

    auto& mix = child<juce::Slider> ("mixKnob_");
    for (int move = 0; move < 4; ++move)
    {
        ControlTest::Mouse mouse (mix);
        mouse.down ({ 36.0f, 36.0f });
        mouse.drag ({ 36.0f, 30.0f });
        mouse.up ({ 36.0f, 30.0f });
        editor->timerCallback();
    }

    EXPECT_EQ (presetName(), "a*");

    // Reloading the preset clears the mark after the refresh passes.
    ASSERT_EQ (presets.load (processor, "a.tzpr"), PatchResult::presetLoaded);
    processor.presetChanged = true;
    processor.parametersChanged = true;
    for (int pass = 0; pass < 3; ++pass)
        editor->timerCallback();
    EXPECT_EQ (presetName(), "a");
}

TEST_F (PluginEditorTest, PresetNameIsReadOnExactlyThreePassesAfterAPresetChange)
{
    processor.setActivePresetPath ("a.tzpr");
    open();
    for (int pass = 0; pass < 5; ++pass)
        editor->timerCallback();

    processor.setActivePresetPath ("b.tzpr");
    processor.presetChanged = true;
    processor.parametersChanged = true;

    // The path changes behind the editor's back between passes: each pass that re-reads shows it.
    // (The live values differ from one of the two files, whose name then carries the "*".)
    const char* paths[] { "a.tzpr", "b.tzpr", "a.tzpr", "b.tzpr" };
    const char* shown[] { "b", "a", "b", "b" };

    for (int pass = 0; pass < 4; ++pass)
    {
        editor->timerCallback();
        EXPECT_EQ (presetName().trimCharactersAtEnd ("*"), shown[pass]) << "pass " << pass + 1;
        processor.setActivePresetPath (paths[pass]);
    }
}

TEST_F (PluginEditorTest, ChangeArrivingDuringAPassIsShownByTheNext)
{
    open();

    // Automation that lands in the middle of a pass, after the footswitch was already brought up
    // to date: the rate knobs swapping places is the moment it arrives.
    struct MidPassAutomation : juce::ComponentListener
    {
        explicit MidPassAutomation (TestProcessor& p) : processor (p) {}

        void componentVisibilityChanged (juce::Component&) override
        {
            processor.setParameter (Index::onBypass, 0.0f);
        }

        TestProcessor& processor;
    } automation (processor);

    auto& rateKnob = child ("rateKnob_");
    rateKnob.addComponentListener (&automation);
    processor.setParameter (Index::sync, 1.0f);
    editor->timerCallback();
    rateKnob.removeComponentListener (&automation);

    EXPECT_TRUE (child<juce::Button> ("bypassButton_").getToggleState());
    EXPECT_TRUE (processor.parametersChanged.load()) << "the change was cleared unseen";

    editor->timerCallback();
    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());
    EXPECT_FALSE (processor.parametersChanged.load());
}

TEST_F (PluginEditorTest, ABSwitchSendsBsValuesShowsItsNameAndTurnsTheCopyButton)
{
    processor.setActiveChannel (1);
    ASSERT_EQ (presets.load (processor, "b.tzpr"), PatchResult::presetLoaded);
    processor.setActivePresetPath ("b.tzpr");
    processor.setActiveChannel (0);
    ASSERT_EQ (presets.load (processor, "a.tzpr"), PatchResult::presetLoaded);
    processor.setActivePresetPath ("a.tzpr");
    open();
    for (int pass = 0; pass < 3; ++pass)
        editor->timerCallback();
    EXPECT_TRUE (samePixels (snapshotOf (child ("abCopyButton_")), firstFrame (OrvaneArtwork::copyAToB)));

    click ("abButton_");

    EXPECT_EQ (processor.getActiveChannel(), 1);
    ASSERT_EQ (host.changes.size(), (size_t) ParameterTable::count);
    for (int i = 0; i < ParameterTable::count; ++i)
    {
        EXPECT_EQ (host.changes[(size_t) i].index, i);
        EXPECT_EQ (host.changes[(size_t) i].value, processor.getParameter (i));
    }
    EXPECT_EQ (host.changes[Index::depth].value, 0.9f);
    EXPECT_EQ (presetName(), "b");
    EXPECT_TRUE (samePixels (snapshotOf (child ("abCopyButton_")), firstFrame (OrvaneArtwork::copyBToA)));

    editor->timerCallback();
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("depthKnob_").getValue(), 0.9f);
    EXPECT_EQ (presetName(), "b");
}

TEST_F (PluginEditorTest, CopyingAOntoBChangesNothingVisible)
{
    processor.setParameter (Index::mix, 0.8f);
    open();
    for (int pass = 0; pass < 3; ++pass)
        editor->timerCallback();
    const auto before = snapshotOf (*editor);

    click ("abCopyButton_");
    editor->timerCallback();

    EXPECT_TRUE (samePixels (snapshotOf (*editor), before));
    EXPECT_TRUE (host.changes.empty());

    click ("abButton_");
    editor->timerCallback();
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("mixKnob_").getValue(), 0.8f);
}

TEST_F (PluginEditorTest, ArrowsStepThroughThePresetsAndWrap)
{
    processor.setActivePresetPath ("b.tzpr");
    open();

    // b is the last preset: the right arrow wraps to a, the left arrow from a wraps back to b.
    const struct { const char* arrow; const char* path; float depth; } steps[] {
        { "presetIncButton_", "a.tzpr", 0.1f },
        { "presetDecButton_", "b.tzpr", 0.9f },
        { "presetIncButton_", "a.tzpr", 0.1f },
        { "presetIncButton_", "b.tzpr", 0.9f },
    };

    for (const auto& step : steps)
    {
        click (step.arrow);
        EXPECT_EQ (processor.getActivePresetPath(), step.path) << step.arrow;
        EXPECT_FLOAT_EQ (processor.getParameter (Index::depth), step.depth) << step.arrow;
        editor->timerCallback();
        EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("depthKnob_").getValue(), step.depth);
        EXPECT_EQ (presetName(), PresetPaths::displayName (step.path));
    }
}

TEST_F (PluginEditorTest, ChoosingAPresetInTheMenuLoadsIt)
{
    processor.setActivePresetPath ("a.tzpr");
    open();
    auto& menu = child<OrvanePresetMenu> ("presetMenu_");
    menu.rebuildMenu();
    const auto idOfB = menu.getCurrentItemId() == 1 ? 2 : 1;

    menu.itemChosen (idOfB);   // what the open menu does with the user's choice

    EXPECT_EQ (processor.getActivePresetPath(), "b.tzpr");
    EXPECT_FLOAT_EQ (processor.getParameter (Index::depth), 0.9f);
    editor->timerCallback();
    EXPECT_FLOAT_EQ ((float) child<juce::Slider> ("depthKnob_").getValue(), 0.9f);
    EXPECT_EQ (presetName(), "b");
}

TEST_F (PluginEditorTest, PresetFromANewerVersionIsAppliedWithAWarning)
{
    const auto newer = presets.getFolder().getChildFile ("b.tzpr");
    newer.replaceWithText (newer.loadFileAsString().replace ("presetVersion=\"1.0\"", "presetVersion=\"2.0\""));
    processor.setActivePresetPath ("a.tzpr");
    open();

    click ("presetIncButton_");

    EXPECT_FLOAT_EQ (processor.getParameter (Index::depth), 0.9f);
    EXPECT_TRUE (child ("alert_").isVisible());
    EXPECT_EQ (messageOf ("alert_"),
               "\"b.tzpr\"\nwas made using a newer version of Vireldo TZ7351.\n"
               "To use this preset correctly, please install the newest version from: " VIRELDO_DOWNLOAD_URL);
    EXPECT_TRUE (juce::String (VIRELDO_DOWNLOAD_URL).startsWith (VIRELDO_WEBSITE_URL));
}

TEST_F (PluginEditorTest, PresetThatFailsToLoadIsReportedAndChangesNothing)
{
    // The preset in use is a, with one knob turned since: path, values and the modified mark must
    // all survive a file that cannot be loaded, whichever way it was chosen.
    const auto good = presets.getFolder().getChildFile ("a.tzpr").loadFileAsString();
    const auto badFile = presets.getFolder().getChildFile ("bad.tzpr");

    const struct { const char* what; std::function<void()> spoil; const char* reason; } cases[] {
        { "empty file",          [&] { badFile.replaceWithText ({}); },                            "damaged" },
        { "truncated file",      [&] { badFile.replaceWithText (good.substring (0, good.length() / 2)); }, "damaged" },
        { "not XML",             [&] { badFile.replaceWithText ("Chorus settings: deep, slow\n"); }, "damaged" },
        { "another root tag",    [&] { badFile.replaceWithText ("<?xml version=\"1.0\"?>\n<patch/>\n"); }, "damaged" },
        { "another product",     [&] { badFile.replaceWithText (good.replace ("audio.orvane.VireldoTZ7351", "audio.other.Chorus")); },
                                                                                                   "another product" },
        { "deleted meanwhile",   [&] { badFile.deleteFile(); },                                    "no longer there" },
    };

    for (const bool byArrow : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (byArrow ? ", by the arrow" : ", from the menu"));
            editor.reset();
            processor.removeListener (&host);
            badFile.replaceWithText (good);
            processor.setActivePresetPath ("a.tzpr");
            ASSERT_EQ (presets.load (processor, "a.tzpr"), PatchResult::presetLoaded);
            processor.setParameter (Index::mix, 0.9f);
            open();
            for (int pass = 0; pass < 3; ++pass)
                editor->timerCallback();
            ASSERT_EQ (presetName(), "a*");

            float before[ParameterTable::count];
            for (int i = 0; i < ParameterTable::count; ++i)
                before[i] = processor.getParameter (i);

            // a, b, bad: the menu lists the file, then it is spoilt before the choice arrives.
            auto& menu = child<OrvanePresetMenu> ("presetMenu_");
            menu.rebuildMenu();
            c.spoil();
            host.clear();

            if (byArrow)
            {
                click ("presetDecButton_");   // from a, the left arrow wraps to the last file
            }
            else
            {
                menu.itemChosen (3);
            }

            auto& alert = child<OrvaneAlertComponent> ("alert_");
            ASSERT_TRUE (alert.isVisible());
            EXPECT_EQ (alert.getIconKind(), OrvaneDialogPictures::errorIcon);
            EXPECT_EQ (alert.getButtonMode(), OrvaneAlertComponent::okOnly);
            EXPECT_TRUE (alert.getMessage().contains ("\"bad.tzpr\"")) << alert.getMessage();
            EXPECT_TRUE (alert.getMessage().contains (c.reason)) << alert.getMessage();

            EXPECT_EQ (processor.getActivePresetPath(), "a.tzpr");
            for (int i = 0; i < ParameterTable::count; ++i)
                EXPECT_EQ (processor.getParameter (i), before[i]) << ParameterTable::nameOf (i);
            EXPECT_TRUE (host.changes.empty());

            for (int pass = 0; pass < 4; ++pass)
                editor->timerCallback();
            EXPECT_EQ (presetName(), "a*");
            EXPECT_EQ (menu.getCurrentPath(), "a.tzpr");
            alert.hide();
        }
    }
}

TEST_F (PluginEditorTest, ArrowsStepPastAPresetThatFailsToLoad)
{
    presets.getFolder().getChildFile ("b.tzpr").replaceWithText ("not a preset");
    ASSERT_TRUE (presets.save (processor, "c.tzpr"));
    processor.setActivePresetPath ("a.tzpr");
    open();

    click ("presetIncButton_");   // b fails: a stays in use
    EXPECT_TRUE (child ("alert_").isVisible());
    EXPECT_EQ (processor.getActivePresetPath(), "a.tzpr");
    child<OrvaneAlertComponent> ("alert_").hide();

    click ("presetIncButton_");   // on from b, not b again
    EXPECT_FALSE (child ("alert_").isVisible());
    EXPECT_EQ (processor.getActivePresetPath(), "c.tzpr");
    EXPECT_EQ (presetName(), "c");
}

TEST_F (PluginEditorTest, SavePresetAsksBeforeOverwritingAndOtherwiseOpensTheBrowser)
{
    const auto subFolderPreset = juce::String ("Leads") + juce::File::getSeparatorString() + "Wide.tzpr";
    ASSERT_TRUE (presets.save (processor, "Leads\\Wide.tzpr"));
    processor.setActivePresetPath ("Leads\\Wide.tzpr");
    open();

    editor->performFileMenuItem (Editor::savePresetItem);
    EXPECT_TRUE (child ("overwritePresetComponent_").isVisible());
    EXPECT_FALSE (child ("savePresetBrowser_").isVisible());
    EXPECT_EQ (messageOf ("overwritePresetComponent_"),
               "Are you sure you want to overwrite this preset?\n\n\"" + subFolderPreset + "\"");
    child<OrvaneAlertComponent> ("overwritePresetComponent_").hide();

    // The file is gone: saving now means choosing a name.
    presets.getFolder().getChildFile ("Leads").deleteRecursively();
    editor->performFileMenuItem (Editor::savePresetItem);
    EXPECT_FALSE (child ("overwritePresetComponent_").isVisible());
    EXPECT_TRUE (child ("savePresetBrowser_").isVisible());
}

TEST_F (PluginEditorTest, SaveBrowserCreatesAMissingPresetFolder)
{
    open();
    documents.presetFolder().deleteRecursively();

    editor->performFileMenuItem (Editor::savePresetAsItem);
    EXPECT_TRUE (documents.presetFolder().isDirectory());
    EXPECT_TRUE (child ("savePresetBrowser_").isVisible());
}

TEST_F (PluginEditorTest, SaveBrowserOpensInThePresetFolderItCreates)
{
    // A first start: the documents folder holds no preset folder yet when the window opens.
    ASSERT_TRUE (documents.folder.getChildFile ("Orvane").deleteRecursively());
    open();

    for (const auto item : { Editor::savePresetAsItem, Editor::savePresetItem })
    {
        SCOPED_TRACE (item == Editor::savePresetItem ? "Save Preset" : "Save Preset As...");
        editor->performFileMenuItem (item);

        auto& browser = child<OrvanePresetBrowser> ("savePresetBrowser_");
        ASSERT_TRUE (browser.isVisible());
        EXPECT_TRUE (documents.presetFolder().isDirectory());
        EXPECT_EQ (browser.getChooser()->getRoot().getFullPathName(), documents.presetFolder().getFullPathName());

        browser.getChooser()->setFileName ("Lead");
        browser.updateButtons();
        EXPECT_TRUE (browser.getOkButton()->isEnabled());
        EXPECT_TRUE (browser.getNewFolderButton()->isEnabled());

        browser.hide();
        ASSERT_TRUE (documents.folder.getChildFile ("Orvane").deleteRecursively());
    }
}

TEST_F (PluginEditorTest, MissingUserManualIsReportedWithOneOkButton)
{
    open();
    const auto manual = documents.folder.getChildFile ("Orvane").getChildFile ("User Manuals").getChildFile ("VireldoTZ7351 Manual.pdf");
    EXPECT_EQ (Editor::userManualFile (documents.folder), manual);

    editor->performFileMenuItem (Editor::userManualItem);

    auto& alert = child<OrvaneAlertComponent> ("alert_");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    EXPECT_TRUE (alert.getFirstButton().isVisible());
    EXPECT_FALSE (alert.getSecondButton().isVisible());
}

TEST_F (PluginEditorTest, DismissedFileMenuDoesNothing)
{
    open();
    const auto before = snapshotOf (*editor);
    editor->performFileMenuItem (0);

    for (auto* name : { "savePresetBrowser_", "overwritePresetComponent_", "alert_", "aboutContainer_" })
        EXPECT_FALSE (child (name).isVisible()) << name;
    EXPECT_TRUE (samePixels (snapshotOf (*editor), before));
}

TEST_F (PluginEditorTest, AboutBoxShowsTheVersionBlocksTheControlsAndClosesOnAClick)
{
    open();
    click ("aboutShowButton_");

    auto& about = child<OrvaneSplashScreen> ("aboutContainer_");
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (about));
    EXPECT_EQ (about.getVersionLabel().getText(), "1.2.0 (64bit)");
    EXPECT_EQ (about.getVersionLabel().getBounds(), juce::Rectangle<int> (150, 112, 100, 16));

    // Whatever lies under a click, the about box takes it: no control underneath is reached.
    for (auto* name : { "bypassButton_", "depthKnob_", "fileButton_", "typeKnob_" })
    {
        const auto centre = child (name).getBounds().getCentre();
        const auto* hit = editor->getComponentAt (centre);
        EXPECT_TRUE (hit == &about || about.isParentOf (hit)) << name;
    }

    // A click anywhere closes it, on the version text too.
    clickInWindow (about.getVersionLabel().getBounds().getCentre());
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (about));
    EXPECT_EQ (editor->getComponentAt (child ("bypassButton_").getBounds().getCentre()), &child ("bypassButton_"));
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (PluginEditorTest, DialogInOneWindowLeavesAnotherInstancesWindowWorking)
{
    // Two instances of the plug-in, each with its window open: a dialog left open in the first
    // must not block the second (the framework keeps one modal stack for the whole process).
    open();
    TestProcessor secondProcessor;
    Editor second (secondProcessor, documents.folder);
    second.setVisible (true);
    const auto found = std::find_if (second.getChildren().begin(), second.getChildren().end(),
                                     [] (auto* c) { return c->getName() == "bypassButton_"; });
    ASSERT_NE (found, second.getChildren().end());
    auto& secondFootswitch = **found;

    const struct { const char* dialog; std::function<void()> open; } dialogs[] {
        { "aboutContainer_",    [this] { click ("aboutShowButton_"); } },
        { "savePresetBrowser_", [this] { editor->performFileMenuItem (Editor::savePresetAsItem); } },
        { "alert_",             [this] { editor->performFileMenuItem (Editor::userManualItem); } },
    };

    for (const auto& d : dialogs)
    {
        d.open();
        ASSERT_TRUE (child (d.dialog).isVisible()) << d.dialog;

        const auto wasOn = ParameterTable::isOn (secondProcessor.getParameter (Index::onBypass));
        EXPECT_FALSE (secondFootswitch.isCurrentlyBlockedByAnotherModalComponent()) << d.dialog;
        ControlTest::Mouse (secondFootswitch).click (secondFootswitch.getLocalBounds().getCentre().toFloat());
        EXPECT_NE (ParameterTable::isOn (secondProcessor.getParameter (Index::onBypass)), wasOn) << d.dialog;

        // The dialog still holds its own window.
        EXPECT_TRUE (child (d.dialog).isVisible()) << d.dialog;
        const auto* hit = editor->getComponentAt (child ("bypassButton_").getBounds().getCentre());
        EXPECT_TRUE (hit == &child (d.dialog) || child (d.dialog).isParentOf (hit)) << d.dialog;

        if (auto* overlay = dynamic_cast<OrvaneAlertComponent*> (&child (d.dialog)))
            overlay->hide();
        else if (auto* browser = dynamic_cast<OrvaneFileBrowser*> (&child (d.dialog)))
            browser->hide();
        else
            child<OrvaneSplashScreen> (d.dialog).hide();
    }
}

TEST_F (PluginEditorTest, ProcessorCreatesThisEditorAndWorksWithout)
{
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    EXPECT_NE (dynamic_cast<Editor*> (created.get()), nullptr);
    created.reset();

    // After the window closed the processor still takes values and processes.
    processor.configure (2, 2, 44100.0, 256);
    processor.setParameter (Index::mix, 0.7f);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor.getParameter (Index::mix), 0.7f);
}
