#include "PresetTestSupport.h"

#include "support/SymbolicLinks.h"

#include <filesystem>

namespace
{
    using namespace PresetTest;

    /** One line per menu entry: "S>" for a sub-menu, "2 a.tzpr" or "2 a.tzpr v" (ticked) for a file,
        sub-menus written out below their title, indented. */
    void describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
            {
                lines.add (indent + item.text + ">");
                describe (*item.subMenu, lines, indent + "  ");
            }
            else
            {
                lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isTicked ? " v" : ""));
            }
        }
    }

    juce::StringArray describe (const OrvaneOptionMenuTree& menu)
    {
        juce::StringArray lines;
        describe (menu.getRootMenu(), lines);
        return lines;
    }

    /** Sets the time stamps of every folder of a tree back to one moment in the past, as if
        nothing had changed there for a while. */
    void ageFolders (const juce::File& root)
    {
        namespace fs = std::filesystem;
        static const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours (1);
        fs::last_write_time (root.getFullPathName().toStdString(), anHourAgo);

        for (const auto& entry : fs::recursive_directory_iterator (root.getFullPathName().toStdString()))
            if (entry.is_directory())
                fs::last_write_time (entry.path(), anHourAgo);
    }

    /** The drop-down windows of open menus (the framework puts them on the desktop). */
    juce::Component* openMenuWindow (int level = 0)
    {
        auto& desktop = juce::Desktop::getInstance();
        int found = 0;

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && c->getName() == "menu" && found++ == level)
                return c;

        return nullptr;
    }

    struct MenuTree : PresetFolderFixture
    {
        MenuTree()
        {
            writePreset ("a.tzpr");
            writePreset ("b.tzpr");
            writePreset ("S\\c.tzpr");
        }

        ~MenuTree() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            pumpPending();
        }
    };
}

//==============================================================================
TEST_F (MenuTree, SubFoldersAndTheirFilesComeFirstAndPathsAreRelative)
{
    menu.setCurrentItem ("b.tzpr");
    EXPECT_TRUE (menu.rebuildMenu());

    EXPECT_EQ (describe (menu), juce::StringArray ({ "S>", "  1 c.tzpr", "2 a.tzpr", "3 b.tzpr v" }));
    EXPECT_EQ (menu.getNextItemId(), 4);
    EXPECT_EQ (menu.getMenuCount(), 2);
    EXPECT_EQ (menu.getItemPath (0), presets.getChildFile ("S/c.tzpr").getFullPathName());
    EXPECT_EQ (menu.getItemName (0), "c");
    EXPECT_EQ (menu.getItemPath (3), "");
    EXPECT_EQ (menu.getItemName (-1), "");

    const std::tuple<int, const char*, const char*> choices[] { { 2, "a", "a.tzpr" }, { 1, "c", "S\\c.tzpr" }, { 3, "b", "b.tzpr" } };

    for (const auto& [id, name, path] : choices)
    {
        menu.selectItem (id);
        EXPECT_EQ (menu.getCurrentItemId(), id);
        EXPECT_EQ (menu.getText(), name);
        EXPECT_EQ (menu.getCurrentPath(), path);
    }
}

TEST_F (MenuTree, ListsOnlyMatchingVisibleFilesSortedWithoutRegardToCase)
{
    writePreset ("Bass.tzpr");
    writePreset ("zeta\\z.tzpr");
    writePreset ("Alpha\\x.tzpr");
    writePreset ("aLPha2\\.hidden.tzpr");
    writePreset (".git\\y.tzpr");
    writePreset ("Notes.txt");
    writePreset ("a.tzpr.bak");
    presets.getChildFile ("Empty").createDirectory();

    menu.rebuildMenu();

    EXPECT_EQ (describe (menu), juce::StringArray ({ "Alpha>", "  1 x.tzpr",
                                                     "aLPha2>",
                                                     "Empty>",
                                                     "S>", "  2 c.tzpr",
                                                     "zeta>", "  3 z.tzpr",
                                                     "4 a.tzpr", "5 b.tzpr", "6 Bass.tzpr" }));

    menu.setIncludeSubfolders (0);
    menu.rebuildMenu();
    EXPECT_EQ (describe (menu), juce::StringArray ({ "1 a.tzpr", "2 b.tzpr", "3 Bass.tzpr" }));
}

TEST_F (MenuTree, MissingFolderListsNothingAndKeepsTheName)
{
    menu.setRootFolder (scratch.folder.getChildFile ("Nowhere").getFullPathName());
    menu.setCurrentItem ("a.tzpr");

    EXPECT_EQ (menu.getNextItemId(), 1);
    EXPECT_TRUE (describe (menu).isEmpty());
    menu.selectNextItem();
    menu.selectItem (1);
    EXPECT_EQ (menu.getCurrentItemId(), 0);
    EXPECT_EQ (menu.getText(), "a*");
}

TEST_F (MenuTree, ArrowsWrapAroundWithoutNotifying)
{
    ChoiceListener listener (menu);
    menu.setCurrentItem ("b.tzpr");

    const std::tuple<bool, int, const char*> steps[] {
        { true, 1, "c" }, { true, 2, "a" }, { false, 1, "c" }, { false, 3, "b" }, { false, 2, "a" }, { true, 3, "b" },
    };

    for (const auto& [forwards, id, name] : steps)
    {
        forwards ? menu.selectNextItem() : menu.selectPreviousItem();
        EXPECT_EQ (menu.getCurrentItemId(), id);
        EXPECT_EQ (menu.getText(), name);
    }

    EXPECT_TRUE (listener.paths.isEmpty());
}

TEST_F (MenuTree, PathsAreMatchedExactlyAndEitherSeparatorIsAccepted)
{
    OrvaneOptionMenuTree plain ("plain");
    plain.setRootFolder (presets.getFullPathName().replace ("/", "\\"));
    plain.setWildcard ("*.tzpr");

    plain.setCurrentItem ("S/c.tzpr");
    EXPECT_EQ (plain.getCurrentPath(), "S\\c.tzpr");
    EXPECT_EQ (plain.getCurrentItemId(), 1);
    EXPECT_EQ (plain.getText(), "c");

    plain.setCurrentItem (presets.getChildFile ("b.tzpr").getFullPathName());
    EXPECT_EQ (plain.getCurrentPath(), "b.tzpr");
    EXPECT_EQ (plain.getCurrentItemId(), 3);

    // Other capitals than on disk: not the listed file; the id stays, the name is still shown.
    plain.setCurrentItem ("A.tzpr");
    EXPECT_EQ (plain.getCurrentItemId(), 3);
    EXPECT_EQ (plain.getText(), "A");
}

//==============================================================================
TEST_F (MenuTree, OpensFreshFromDiskAndAChoiceFromTheMenuNotifiesOnce)
{
    VirtualScreen screen;
    ChoiceListener listener (menu);
    menu.setCurrentItem ("a.tzpr");
    writePreset ("S\\d.tzpr");   // added behind the menu's back

    menu.setBounds (0, 0, 200, 24);
    ControlTest::Mouse (menu).click ({ 100.0f, 12.0f });

    EXPECT_EQ (describe (menu), juce::StringArray ({ "S>", "  1 c.tzpr", "  2 d.tzpr", "3 a.tzpr v", "4 b.tzpr" }));

    // Down to the sub-menu S, into it, down to d.tzpr and Return: as a keyboard user would.
    auto* window = openMenuWindow();
    ASSERT_NE (window, nullptr);
    pressKey (*window, juce::KeyPress::downKey);
    pressKey (*window, juce::KeyPress::rightKey);

    auto* subWindow = openMenuWindow (1);
    ASSERT_NE (subWindow, nullptr);
    pressKey (*subWindow, juce::KeyPress::downKey);
    pressKey (*subWindow, juce::KeyPress::returnKey);

    ASSERT_TRUE (pumpUntil ([&] { return listener.paths.size() > 0; }));
    pumpPending();

    EXPECT_EQ (listener.paths, juce::StringArray ({ "S\\d.tzpr" }));
    EXPECT_EQ (menu.getCurrentPath(), "S\\d.tzpr");
    EXPECT_EQ (menu.getCurrentItemId(), 2);
    EXPECT_EQ (menu.getText(), "d");
}

TEST_F (MenuTree, KeyboardOpensTheMenuAndChoosesInItAndAReaderSeesAComboBox)
{
    VirtualScreen screen;
    ChoiceListener listener (menu);
    menu.setCurrentItem ("a.tzpr");
    menu.setTitle ("Preset");
    menu.setBounds (0, 0, 200, 24);

    // Tab reaches the field; a click opens the menu without taking the keyboard from the host.
    EXPECT_TRUE (menu.getWantsKeyboardFocus());
    EXPECT_FALSE (menu.getMouseClickGrabsKeyboardFocus());

    const auto handler = menu.createAccessibilityHandler();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::comboBox);
    EXPECT_EQ (handler->getTitle(), "Preset");
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "a");
    EXPECT_TRUE (handler->getValueInterface()->isReadOnly());
    EXPECT_TRUE (handler->getCurrentState().isExpandable());
    EXPECT_TRUE (handler->getCurrentState().isCollapsed());

    for (const auto key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0),
                            juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::tabKey) })
        EXPECT_FALSE (menu.keyPressed (key)) << key.getTextDescription();
    EXPECT_EQ (openMenuWindow(), nullptr);

    const std::function<void()> openings[] {
        [&] { EXPECT_TRUE (menu.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))); },
        [&] { EXPECT_TRUE (menu.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); },
        [&] { EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::showMenu)); },
    };

    for (const auto& open : openings)
    {
        open();
        auto* window = openMenuWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (menu.isMenuOpen());
        EXPECT_TRUE (handler->getCurrentState().isExpanded());

        pressKey (*window, juce::KeyPress::escapeKey);
        ASSERT_TRUE (pumpUntil ([&] { return ! menu.isMenuOpen(); }));
        EXPECT_TRUE (listener.paths.isEmpty());
    }

    // Pressed (a reader's click): the sub-menu S, a, then b, and Return.
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    auto* window = openMenuWindow();
    ASSERT_NE (window, nullptr);
    for (int i = 0; i < 3; ++i)
        pressKey (*window, juce::KeyPress::downKey);
    pressKey (*window, juce::KeyPress::returnKey);

    ASSERT_TRUE (pumpUntil ([&] { return listener.paths.size() > 0; }));
    EXPECT_EQ (listener.paths, juce::StringArray ({ "b.tzpr" }));
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "b");
    EXPECT_FALSE (menu.isMenuOpen());
}

TEST_F (MenuTree, ADismissedMenuChangesNothing)
{
    VirtualScreen screen;
    ChoiceListener listener (menu);
    menu.setCurrentItem ("a.tzpr");
    menu.setBounds (0, 0, 200, 24);

    ControlTest::Mouse (menu).click ({ 100.0f, 12.0f });
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpPending();

    EXPECT_TRUE (listener.paths.isEmpty());
    EXPECT_EQ (menu.getCurrentPath(), "a.tzpr");
    EXPECT_EQ (menu.getText(), "a");
}

TEST_F (MenuTree, WithoutAScreenTheMenuStaysClosed)
{
    ChoiceListener listener (menu);
    menu.setCurrentItem ("a.tzpr");
    menu.setBounds (0, 0, 200, 24);

    ControlTest::Mouse (menu).click ({ 100.0f, 12.0f });
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (menu.getNextItemId(), 4);   // still read afresh
}

TEST_F (MenuTree, ChoosingTheShownPresetReloadsItOnlyWhenMarked)
{
    ChoiceListener listener (menu);
    menu.setCurrentItem ("a.tzpr");
    menu.rebuildMenu();

    menu.itemChosen (2);
    EXPECT_TRUE (listener.paths.isEmpty());

    menu.markModified();
    menu.itemChosen (2);
    EXPECT_EQ (listener.paths, juce::StringArray ({ "a.tzpr" }));
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());

    menu.itemChosen (3);
    EXPECT_EQ (listener.paths, juce::StringArray ({ "a.tzpr", "b.tzpr" }));
    EXPECT_EQ (menu.getText(), "b");
}

TEST_F (MenuTree, ChoosingAFileOfTheSameNameElsewhereStillLoadsIt)
{
    // The arrows moved from S\a.tzpr to a.tzpr (both show "a"); choosing S\a.tzpr again must
    // load it, although the shown name does not change.
    writePreset ("S\\a.tzpr");
    ChoiceListener listener (menu);
    menu.setCurrentItem ("S\\a.tzpr");
    menu.rebuildMenu();
    const auto subFolderId = menu.getCurrentItemId();

    menu.selectNextItem();
    menu.selectNextItem();
    ASSERT_EQ (menu.getCurrentPath(), "a.tzpr");

    menu.itemChosen (subFolderId);
    EXPECT_EQ (listener.paths, juce::StringArray ({ "S\\a.tzpr" }));
}

TEST_F (MenuTree, SelectingByPathRereadsTheTreeOnlyWhenAFolderChanged)
{
    ageFolders (presets);
    menu.setCurrentItem ("a.tzpr");
    ASSERT_EQ (menu.getNextItemId(), 4);

    // A file slipped in while the folder's time stamp was put back: the listing is trusted.
    writePreset ("S\\d.tzpr");
    ageFolders (presets);
    menu.setCurrentItem ("b.tzpr");
    EXPECT_EQ (menu.getNextItemId(), 4);
    EXPECT_EQ (menu.getCurrentItemId(), 3);

    // Any real change stamps the folder that holds it: the next look re-reads the tree.
    ASSERT_TRUE (presets.getChildFile ("a.tzpr").deleteFile());
    menu.setCurrentItem ("a.tzpr");
    EXPECT_EQ (menu.getText(), "a*");
    EXPECT_EQ (menu.getNextItemId(), 4);   // c, d, b
    EXPECT_EQ (menu.getItemName (1), "d");
}

TEST_F (MenuTree, LinksAreFollowedOnlyInsideTheFolderAndNeverInCircles)
{
    const auto outside = scratch.folder.getChildFile ("Elsewhere");
    outside.createDirectory();
    ASSERT_TRUE (outside.getChildFile ("far.tzpr").replaceWithText (presetWithDepth ("0.5")));

    if (! makeSymbolicLink (outside, presets.getChildFile ("Out")))
        GTEST_SKIP() << VIRELDO_SKIP_WITHOUT_SYMBOLIC_LINKS;
    ASSERT_TRUE (makeSymbolicLink (presets, presets.getChildFile ("S/Up")));
    ASSERT_TRUE (makeSymbolicLink (outside.getChildFile ("far.tzpr"), presets.getChildFile ("far.tzpr")));
    ASSERT_TRUE (makeSymbolicLink (presets.getChildFile ("a.tzpr"), presets.getChildFile ("S/alias.tzpr")));

    menu.rebuildMenu();

    EXPECT_EQ (describe (menu), juce::StringArray ({ "S>", "  1 alias.tzpr", "  2 c.tzpr", "3 a.tzpr", "4 b.tzpr" }));
}
