#pragma once

#include "gui/ControlTestSupport.h"
#include "plugin/PatchTestSupport.h"
#include "gui/presets/OrvanePresetMenu.h"
#include "support/MessagePump.h"

#include <chrono>
#include <functional>
#include <thread>

/** Helpers for driving the preset components headless: a message pump, typing, finding the
    parts of the framework's file chooser, and snapshots written next to the test program. */
namespace PresetTest
{
    using MessagePump::pumpUntil;
    using MessagePump::pumpPending;

    /** Types text into a text field key by key, as a keyboard would. */
    inline void type (juce::TextEditor& field, const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            field.keyPressed (juce::KeyPress ((int) *p, juce::ModifierKeys(), *p));
    }

    inline void pressKey (juce::Component& target, int keyCode)
    {
        target.keyPressed (juce::KeyPress (keyCode));
    }

    template <typename Type>
    Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& accept = {})
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<Type*> (child))
                if (! accept || accept (*typed))
                    return typed;

            if (auto* found = findChild<Type> (*child, accept))
                return found;
        }

        return nullptr;
    }

    /** A screen for the duration of a test: the framework's drop-down menus place themselves on
        one, and a headless machine has none. */
    struct VirtualScreen
    {
        VirtualScreen()
        {
            juce::Displays::Display screen;
            screen.isMain = true;
            screen.totalArea = screen.userArea = { 0, 0, 1280, 800 };
            screen.topLeftPhysical = {};
            screen.scale = 1.0;
            screen.dpi = 96.0;
            displays().displays.add (screen);
        }

        ~VirtualScreen()   { displays().displays.removeLast(); }

        static juce::Displays& displays()   { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }
    };

    /** Clicks a button as a user would: press and release inside it. */
    inline void click (juce::Button& button)
    {
        ControlTest::Mouse mouse (button);
        mouse.click (button.getLocalBounds().getCentre().toFloat());
    }

    /** Where the pictures of the overlays go: a folder next to the test program. */
    inline juce::File snapshotFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("snapshots");
    }

    inline void saveSnapshot (juce::Component& component, const juce::String& name)
    {
        const auto folder = snapshotFolder();
        folder.createDirectory();
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();

        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** A preset file as the plug-in writes it, with one depth value. */
    inline juce::String presetWithDepth (const juce::String& depthText)
    {
        return presetText (valueElement ("depth", depthText));
    }

    /** A temporary preset folder, a processor, and a preset menu listing the folder. */
    struct PresetFolderFixture : testing::Test
    {
        PresetFolderFixture()
        {
            presets.createDirectory();
            menu.setRootFolder (presets.getFullPathName());
            menu.setWildcard (PresetPaths::filePattern);
        }

        /** Writes a preset file (relative path, either separator); its parents are created. */
        juce::File writePreset (const juce::String& relativePath, const juce::String& depthText = "0.20000") const
        {
            const auto file = presets.getChildFile (PresetPaths::toNative (relativePath));
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (file.replaceWithText (presetWithDepth (depthText))) << relativePath;
            return file;
        }

        /** A folder of its own in the temporary folder: test processes run side by side. */
        struct UniqueScratchFolder
        {
            UniqueScratchFolder()    { folder.createDirectory(); }
            ~UniqueScratchFolder()   { folder.deleteRecursively(); }

            juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("vireldo-preset-dialogs-" + juce::String (juce::Time::currentTimeMillis())
                                                   + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        };

        UniqueScratchFolder scratch;
        const juce::File presets = scratch.folder.getChildFile ("Presets");
        TestProcessor processor;
        OrvanePresetMenu menu { "presetMenu_" };
    };

    /** Counts labelTextChanged calls and remembers the path the menu had at each. */
    struct ChoiceListener : juce::Label::Listener
    {
        explicit ChoiceListener (OrvaneOptionMenuTree& menuToWatch) : menu (menuToWatch)   { menu.addListener (this); }
        ~ChoiceListener() override                                                         { menu.removeListener (this); }

        void labelTextChanged (juce::Label*) override   { paths.add (menu.getCurrentPath()); }

        OrvaneOptionMenuTree& menu;
        juce::StringArray paths;
    };
}
