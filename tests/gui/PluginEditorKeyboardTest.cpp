#if defined (_WIN32)
 // First: the framework's headers must see the system's as its own code does.
 #define NOMINMAX
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#endif

#include "EditorTestSupport.h"

#include "gui/presets/PresetTestSupport.h"

/*  The window driven by the keyboard alone, as its user does: keys go in where a window's keys go
    in (its peer: the control in focus first, then its parents, then Tab's own handling), and the
    focus is real. Only a window on a screen can hold the keyboard focus: without a display these
    tests skip themselves (ctest runs them on a virtual one as window.editor_keyboard). */

namespace
{
    using namespace EditorTest;
    using Key = juce::KeyPress;

    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

    struct EditorKeyboard : PluginEditorTest
    {
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "no display: the keyboard focus needs a window on a screen";

            keepRunningOnXErrors();

            // Away from where the menus drop down, so no item is picked by a pointer resting there.
            juce::Desktop::getInstance().getMainMouseSource().setScreenPosition ({ 2.0f, 2.0f });
        }

        ~EditorKeyboard() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            PresetTest::pumpPending();
        }

        /** The window on the screen with the keyboard focus, held by the window itself as when a
            user has just clicked on it; in a host's window (a parent) when given. */
        void openOnScreen (juce::Component* hostWindow = nullptr)
        {
            open();

            auto& top = hostWindow != nullptr ? *hostWindow : static_cast<juce::Component&> (*editor);
            if (hostWindow != nullptr)
            {
                hostWindow->setBounds (editor->getBounds().withPosition (200, 150));
                hostWindow->addAndMakeVisible (*editor);
            }
            else
            {
                editor->setTopLeftPosition (200, 150);
            }

            top.addToDesktop (0);
            top.setVisible (true);
            top.toFront (true);   // the active window, as a window the user works in is (menus close in any other)
            ASSERT_TRUE (PresetTest::pumpUntil ([&] { top.grabKeyboardFocus(); return top.hasKeyboardFocus (false); }))
                << "the window never took the keyboard focus";
            PresetTest::pumpPending();
        }

        void press (const Key& key)
        {
            editor->getPeer()->handleKeyPress (key);
            PresetTest::pumpPending();   // a click from a key comes as a message, a menu's choice too
        }

        void press (int keyCode, juce::ModifierKeys modifiers = {})     { press (Key (keyCode, modifiers, 0)); }

        /** Space on the control in focus, and the wait for the menu it opens (a window of its own,
            which takes the keys from then on). */
        void openMenu()
        {
            press (Key::spaceKey);
            ASSERT_TRUE (PresetTest::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }))
                << "no menu opened";
        }

        void type (const juce::String& text)
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
                press (Key ((int) *p, {}, *p));
        }

        /** Tabs until a control holds the focus (at most once round). */
        void tabTo (const juce::String& name)
        {
            for (int i = 0; i <= tabOrder.size() && focusedName() != name; ++i)
                press (Key::tabKey);

            ASSERT_EQ (focusedName(), name);
        }

        /** A real mouse press and release at a point of the window. */
        void clickAt (juce::Point<int> point)
        {
            auto* peer = editor->getPeer();
            const auto position = peer->getComponent().getLocalPoint (editor.get(), point).toFloat();
            const auto now = juce::Time::currentTimeMillis();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys::leftButtonModifier,
                                    juce::MouseInputSource::defaultPressure, 0.0f, now);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                                    juce::MouseInputSource::defaultPressure, 0.0f, now + 10);
            PresetTest::pumpPending();
        }

        static juce::String focusedName()
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            return focused != nullptr ? focused->getName() : juce::String ("(nothing)");
        }

        juce::Component* ringed() const   { return editor->getFocusRing().getRingedComponent(); }

        juce::Image shot (float scale)     { return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale); }

        /** The pixels two snapshots differ in, and the smallest rectangle holding them all. */
        static std::pair<int, juce::Rectangle<int>> differences (const juce::Image& a, const juce::Image& b)
        {
            int count = 0;
            juce::Rectangle<int> area;

            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    {
                        ++count;
                        area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
                    }

            return { count, area };
        }

        static void save (const juce::Image& image, const juce::String& name)
        {
            const auto folder = PresetTest::snapshotFolder();
            folder.createDirectory();
            const auto file = folder.getChildFile (name + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    };
}

TEST_F (EditorKeyboard, TabWalksEveryControlOnceInReadingOrderAndWrapsShiftTabWalksBack)
{
    openOnScreen();
    ASSERT_EQ (focusedName(), editor->getName());
    EXPECT_EQ (ringed(), nullptr);

    juce::StringArray walked;
    for (int i = 0; i < tabOrder.size(); ++i)
    {
        press (Key::tabKey);
        walked.add (focusedName());
        EXPECT_EQ (ringed(), juce::Component::getCurrentlyFocusedComponent()) << "the ring follows the focus";
    }
    EXPECT_EQ (walked.joinIntoString (" "), tabOrder.joinIntoString (" "));

    press (Key::tabKey);
    EXPECT_EQ (focusedName(), tabOrder[0]) << "wraps to the first";
    press (Key::tabKey, shift);
    EXPECT_EQ (focusedName(), tabOrder[tabOrder.size() - 1]) << "Shift+Tab wraps to the last";

    juce::StringArray back;
    for (int i = 0; i < tabOrder.size() - 1; ++i)
    {
        press (Key::tabKey, shift);
        back.insert (0, focusedName());
    }
    back.add (tabOrder[tabOrder.size() - 1]);
    EXPECT_EQ (back.joinIntoString (" "), tabOrder.joinIntoString (" "));
}

TEST_F (EditorKeyboard, ATabInAHostsWindowThatHoldsTheFocusLeadsIntoThePanel)
{
    // A Standalone's window takes the focus itself when activated: the first Tab goes to FILE,
    // the first Shift+Tab to the footswitch.
    juce::Component hostWindow;
    hostWindow.setWantsKeyboardFocus (true);
    openOnScreen (&hostWindow);
    ASSERT_TRUE (hostWindow.hasKeyboardFocus (false));

    press (Key::tabKey);
    EXPECT_EQ (focusedName(), tabOrder[0]);
    EXPECT_EQ (ringed(), &child (tabOrder[0])) << "the key that led in shows the ring";

    clickAt ({ 200, 100 });   // the ring goes with a mouse press, and comes back with the next Tab
    hostWindow.grabKeyboardFocus();
    press (Key::tabKey, shift);
    EXPECT_EQ (focusedName(), tabOrder[tabOrder.size() - 1]);
    EXPECT_EQ (ringed(), &child (tabOrder[tabOrder.size() - 1]));

    editor.reset();   // the window goes before the host's window, as in a host
}

TEST_F (EditorKeyboard, ArrowsStepTheRateAndTheTypeAndSpaceSwitchesTheEffect)
{
    openOnScreen();

    tabTo ("rateKnob_");
    const struct { int key; juce::ModifierKeys modifiers; float rate; } rateKeys[] {
        { Key::upKey, {}, 0.21f }, { Key::upKey, {}, 0.22f }, { Key::upKey, shift, 0.221f },
        { Key::downKey, {}, 0.211f }, { Key::pageUpKey, {}, 0.311f }, { Key::endKey, {}, 1.0f }, { Key::homeKey, {}, 0.0f },
    };

    for (const auto& k : rateKeys)
    {
        host.clear();
        press (k.key, k.modifiers);
        EXPECT_NEAR (processor.getParameter (Index::rate), k.rate, 1.0e-6f) << "key " << k.key;
        juce::String fault;
        EXPECT_EQ (gesturesIn (host.events, fault).size(), 1u) << "key " << k.key;
        EXPECT_TRUE (fault.isEmpty()) << fault;
    }

    press (Key::tabKey);
    ASSERT_EQ (focusedName(), "typeKnob_");
    const struct { int key; const char* type; } typeKeys[] {
        { Key::downKey, "Type 2" }, { Key::downKey, "Type 3" }, { Key::downKey, "Type 3" }, { Key::upKey, "Type 2" },
        { Key::homeKey, "Type 1" }, { Key::rightKey, "Type 2" }, { Key::endKey, "Type 3" },
    };

    for (const auto& k : typeKeys)
    {
        press (k.key);
        EXPECT_EQ (processor.getParameterText (Index::chorusType), k.type) << "key " << k.key;
    }

    tabTo ("bypassButton_");
    host.clear();
    press (Key::spaceKey);
    EXPECT_TRUE (PresetTest::pumpUntil ([&] { return ! ParameterTable::isOn (processor.getParameter (Index::onBypass)); }));
    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());
    juce::String fault;
    EXPECT_EQ (gesturesIn (host.events, fault).size(), 1u);
    press (Key::returnKey);
    EXPECT_TRUE (PresetTest::pumpUntil ([&] { return ParameterTable::isOn (processor.getParameter (Index::onBypass)); }));

    // Space on a knob is not the knob's: it goes on to the host (its transport).
    tabTo ("depthKnob_");
    host.clear();
    EXPECT_FALSE (editor->getPeer()->handleKeyPress (Key (Key::spaceKey)));
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorKeyboard, AClickOnAPanelButtonLeavesTheSpaceBarToTheHost)
{
    // A click leaves the keyboard where it was: the host's transport still gets the space bar,
    // and the button clicked last is not clicked a second time by it.
    openOnScreen();

    for (const auto* name : { "bypassButton_", "syncButton_", "stereoSpreadButton_", "abButton_", "type2ShortcutButton_" })
    {
        SCOPED_TRACE (name);
        host.clear();
        clickAt (child (name).getBounds().getCentre());
        ASSERT_FALSE (host.events.empty()) << "the click reached the button";

        const auto toggled = child<juce::Button> (name).getToggleState();
        std::vector<float> values;
        for (int index = 0; index < ParameterTable::count; ++index)
            values.push_back (processor.getParameter (index));

        host.clear();
        EXPECT_FALSE (editor->getPeer()->handleKeyPress (Key (Key::spaceKey))) << "the window took the space bar";
        PresetTest::pumpPending();   // where a click from a key would come

        EXPECT_TRUE (host.events.empty());
        EXPECT_EQ (child<juce::Button> (name).getToggleState(), toggled);
        for (int index = 0; index < ParameterTable::count; ++index)
            EXPECT_EQ (processor.getParameter (index), values[(size_t) index]) << "parameter " << index;
    }
}

TEST_F (EditorKeyboard, SyncByKeyKeepsTheFocusOnTheRateWhicheverKnobShowsIt)
{
    openOnScreen();
    tabTo ("rateKnob_");

    processor.setParameter (Index::sync, 1.0f);   // the host turns sync on
    editor->timerCallback();
    EXPECT_EQ (focusedName(), "rateSyncKnob_");

    press (Key::upKey);
    EXPECT_EQ (processor.getParameterText (Index::rateSync), "2.22");   // one note value on: 1/2D
    press (Key::tabKey, shift);
    EXPECT_EQ (focusedName(), "stereoSpreadButton_");
}

TEST_F (EditorKeyboard, APresetIsChosenFromTheMenuByKeysAlone)
{
    ASSERT_EQ (presets.load (processor, "a.tzpr"), PatchResult::presetLoaded);
    processor.setActivePresetPath ("a.tzpr");
    openOnScreen();

    tabTo ("presetMenu_");
    openMenu();
    ASSERT_TRUE (child<OrvaneOptionMenuTree> ("presetMenu_").isMenuOpen());

    press (Key::downKey);   // a
    press (Key::downKey);   // b
    press (Key::returnKey);
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return processor.getActivePresetPath() == "b.tzpr"; }));

    EXPECT_FLOAT_EQ (processor.getParameter (Index::depth), 0.9f);
    editor->timerCallback();
    EXPECT_EQ (presetName(), "b");
    EXPECT_EQ (focusedName(), "presetMenu_") << "the focus is back on the field";

    // The arrows beside it step on with Space.
    press (Key::tabKey);
    press (Key::spaceKey);
    EXPECT_TRUE (PresetTest::pumpUntil ([&] { return processor.getActivePresetPath() == "a.tzpr"; }));
}

TEST_F (EditorKeyboard, DialogsOpenedByKeysTakeTheFocusKeepItAndGiveItBack)
{
    openOnScreen();

    // The about box: no control of its own, so Tab stays on it; Escape closes it.
    tabTo ("aboutShowButton_");
    press (Key::returnKey);
    auto& about = child ("aboutContainer_");
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return about.isVisible(); }));
    EXPECT_TRUE (about.hasKeyboardFocus (true));
    press (Key::tabKey);
    EXPECT_TRUE (about.hasKeyboardFocus (true));
    press (Key::escapeKey);
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (focusedName(), "aboutShowButton_");
    EXPECT_EQ (ringed(), &child ("aboutShowButton_"));

    // A message from the File menu: the user manual is missing. Tab walks its one button and
    // wraps; Return closes it, and the focus is back on FILE.
    tabTo ("fileButton_");
    openMenu();
    for (int i = 0; i < 3; ++i)   // Save Preset, Save Preset As..., User Manual
        press (Key::downKey);
    press (Key::returnKey);
    auto& alert = child<OrvaneAlertComponent> ("alert_");
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return alert.isVisible(); }));
    EXPECT_TRUE (alert.hasKeyboardFocus (true));
    press (Key::tabKey);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &alert.getFirstButton());
    EXPECT_EQ (ringed(), &alert.getFirstButton()) << "the ring follows into the dialog";
    press (Key::tabKey);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &alert.getFirstButton()) << "Tab stays in the dialog";
    press (Key::returnKey);
    EXPECT_TRUE (PresetTest::pumpUntil ([&] { return ! alert.isVisible(); }));
    EXPECT_EQ (focusedName(), "fileButton_");
}

TEST_F (EditorKeyboard, APresetIsSavedUnderANewNameByKeysAlone)
{
    openOnScreen();

    tabTo ("fileButton_");
    openMenu();
    press (Key::downKey);    // Save Preset
    press (Key::downKey);    // Save Preset As...
    press (Key::returnKey);

    auto& browser = child<OrvanePresetBrowser> ("savePresetBrowser_");
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return browser.isVisible(); }));
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), browser.getFileNameBox()) << "the name is typed first";

    type ("Keys");
    press (Key::returnKey);
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return ! browser.isVisible(); }));

    EXPECT_TRUE (presets.getFolder().getChildFile ("Keys.tzpr").existsAsFile());
    EXPECT_EQ (processor.getActivePresetPath(), "Keys.tzpr");
    EXPECT_EQ (presetName(), "Keys");
    EXPECT_EQ (focusedName(), "fileButton_") << "the focus is back where the dialog was opened from";

    // Escape leaves the browser without saving, the focus back on FILE again.
    openMenu();
    press (Key::downKey);
    press (Key::downKey);
    press (Key::returnKey);
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return browser.isVisible(); }));
    type ("Other");
    press (Key::escapeKey);
    ASSERT_TRUE (PresetTest::pumpUntil ([&] { return ! browser.isVisible(); }));
    EXPECT_FALSE (presets.getFolder().getChildFile ("Other.tzpr").exists());
    EXPECT_EQ (focusedName(), "fileButton_");
}

TEST_F (EditorKeyboard, TheRingIsDrawnAroundTheFocusedControlOnlyWhileTheKeyboardIsInUse)
{
    openOnScreen();
    for (int pass = 0; pass < 3; ++pass)
        editor->timerCallback();

    const float scales[] { 1.0f, 1.5f, 2.0f };
    std::map<float, juce::Image> plain;
    for (const auto scale : scales)
        plain[scale] = shot (scale);

    for (const auto* name : { "depthKnob_", "bypassButton_", "presetMenu_", "typeKnob_" })
    {
        SCOPED_TRACE (name);
        tabTo (name);
        ASSERT_EQ (ringed(), &child (name));

        for (const auto scale : scales)
        {
            const auto withRing = shot (scale);
            const auto [count, area] = differences (plain[scale], withRing);

            // Drawn, and only around the control: nothing else in the window changed.
            const auto ringArea = editor->getFocusRing().ringAround (child (name)).getBounds().expanded (3.0f);
            EXPECT_GT (count, (int) (150 * scale)) << "scale " << scale;
            EXPECT_TRUE ((ringArea * scale).getSmallestIntegerContainer().contains (area)) << "scale " << scale << ": " << area.toString();

            if (juce::String (name) == "depthKnob_" || juce::String (name) == "bypassButton_")
                save (withRing, "keyboard-focus-" + juce::String (name).upToFirstOccurrenceOf ("_", false, false)
                                    + "-" + juce::String (juce::roundToInt (scale * 100)));
        }
    }

    // A mouse press anywhere in the window hides it; the next key shows it again.
    clickAt ({ 200, 100 });   // on the panel, between the knobs
    EXPECT_EQ (ringed(), nullptr);
    EXPECT_EQ (differences (plain[1.0f], shot (1.0f)).first, 0);

    press (Key::tabKey, shift);
    EXPECT_NE (ringed(), nullptr);

    // A click on a control takes no ring with it, whatever the control does with the focus.
    clickAt (child ("bypassButton_").getBounds().getCentre());
    EXPECT_EQ (ringed(), nullptr);
    clickAt (child ("depthKnob_").getBounds().getCentre());
    EXPECT_EQ (ringed(), nullptr);

    // The focus stayed on the footswitch: a key it uses itself brings the ring back as well.
    ASSERT_EQ (focusedName(), "bypassButton_");
    press (Key::spaceKey);
    EXPECT_EQ (ringed(), &child ("bypassButton_"));
}

TEST_F (EditorKeyboard, AScreenReaderReachesTheWindowWhereTheSystemHasABridge)
{
    openOnScreen();

    // Every control has its handler once on a screen; the system's side of it exists where the
    // framework has a bridge: UI Automation on Windows (compiled in with MinGW too), none on Linux.
   #if JUCE_WINDOWS || JUCE_MAC
    constexpr bool hasBridge = true;
   #else
    constexpr bool hasBridge = false;
   #endif

    for (auto* name : { "fileButton_", "presetMenu_", "rateKnob_", "typeKnob_", "bypassButton_" })
    {
        auto* handler = child (name).getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << name;
        EXPECT_EQ (handler->getNativeImplementation() != nullptr, hasBridge) << name;
    }

    auto* root = editor->getAccessibilityHandler();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTitle(), "Vireldo TZ7351");

   #if defined (_WIN32)
    // What a UI Automation client asks a window first: its root element. The framework answers
    // through the system's UIAutomationCore (Wine's, under Wine); the window must live on.
    constexpr LPARAM uiaRootObjectId = -25;   // UiaRootObjectId
    const auto answer = SendMessageW ((HWND) editor->getWindowHandle(), WM_GETOBJECT, 0, uiaRootObjectId);
    EXPECT_NE (answer, 0) << "the window handed no UI Automation provider to the system";
   #endif

    press (Key::tabKey);
    EXPECT_EQ (focusedName(), tabOrder[0]) << "the window still answers the keyboard";
}
