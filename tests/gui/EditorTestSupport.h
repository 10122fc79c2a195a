#pragma once

#include "ControlTestSupport.h"

#include "gui/controls/OrvaneArtwork.h"
#include "gui/editor/PluginEditor.h"
#include "gui/presets/OrvaneOverlay.h"
#include "plugin/PresetStorage.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

/** The editor as the tests open it: on the processor of a test host, with a scratch documents
    folder holding two presets, and a log of everything the host hears from it. */
namespace EditorTest
{
    /** Lets the test outlive a refused window request, as a host does: Xlib's default handler ends
        the process on any protocol error, and the framework installs its own only in a JUCE
        application. Without a window manager, asking whether a window is minimised names a
        property that does not exist yet. Xlib is the one the framework loads (the same library). */
    inline void keepRunningOnXErrors()
    {
       #if JUCE_LINUX
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        if (auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (xlib, "XSetErrorHandler")))
                setHandler ([] (void*, void*) { return 0; });
       #endif
    }

    using Index = ParameterTable::Index;
    using Editor = VireldoTZ7351AudioProcessorEditor;

    /** The controls Tab walks, in the panel's reading order (the rate knob as shown without sync). */
    inline const juce::StringArray tabOrder { "fileButton_", "presetMenu_", "presetDecButton_", "presetIncButton_",
                                              "abButton_", "abCopyButton_", "syncButton_", "stereoSpreadButton_",
                                              "rateKnob_", "typeKnob_", "levelKnob_", "depthKnob_", "mixKnob_",
                                              "aboutShowButton_", "bypassButton_" };

    /** What the host hears from the plug-in: every parameter change it is told about, and every
        begin and end of a change gesture, in the order they come. */
    struct HostLog : juce::AudioProcessorListener
    {
        struct Change { int index; float value; };
        enum class Kind { begin, change, end };
        struct Event { Kind kind; int index; float value; };

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.push_back ({ index, value });
            events.push_back ({ Kind::change, index, value });
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ Kind::begin, index, 0.0f });
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ Kind::end, index, 0.0f });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        void clear()
        {
            changes.clear();
            events.clear();
        }

        std::vector<Change> changes;
        std::vector<Event> events;
    };

    /** One gesture as the host recorded it: the parameter and the values between its begin and end. */
    struct Gesture
    {
        int index;
        std::vector<float> values;
    };

    /** The host's events read as gestures. Every change must come inside a begin and an end of its
        parameter, and every begin must be ended; anything else is reported in fault. */
    inline std::vector<Gesture> gesturesIn (const std::vector<HostLog::Event>& events, juce::String& fault)
    {
        std::vector<Gesture> gestures;
        std::map<int, size_t> open;   // parameter -> its gesture in progress

        for (const auto& e : events)
        {
            const auto found = open.find (e.index);
            const juce::String what = "parameter " + juce::String (e.index);

            switch (e.kind)
            {
                case HostLog::Kind::begin:
                    if (found != open.end())
                        fault << what << " begun twice; ";
                    open[e.index] = gestures.size();
                    gestures.push_back ({ e.index, {} });
                    break;

                case HostLog::Kind::change:
                    if (found == open.end())
                        fault << what << " changed to " << e.value << " outside a gesture; ";
                    else
                        gestures[found->second].values.push_back (e.value);
                    break;

                case HostLog::Kind::end:
                    if (found == open.end())
                        fault << what << " ended without a begin; ";
                    else
                        open.erase (found);
                    break;
            }
        }

        for (const auto& [index, gesture] : open)
            fault << "parameter " << index << " never ended; ";

        return gestures;
    }

    /** A scratch documents folder with the product's preset folder in it. */
    struct ScratchDocuments
    {
        ScratchDocuments()
        {
            folder.createDirectory();
            presetFolder().createDirectory();
        }

        ~ScratchDocuments()     { folder.deleteRecursively(); }

        juce::File presetFolder() const
        {
            return folder.getChildFile (PresetPaths::toNative (PresetPaths::folderBelowDocuments));
        }

        // A name of its own: tests run side by side in separate processes.
        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("vireldo-editor-test-"
                                                     + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())) };
    };

    /** Two images with the same pixels (the copy button's strips differ only in their captions). */
    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;

        return true;
    }

    inline juce::Image firstFrame (const OrvaneArtwork::Picture& picture)
    {
        return OrvaneArtwork::load (picture).getClippedImage ({ 0, 0, picture.width, picture.frameHeight() });
    }

    inline juce::Image snapshotOf (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    struct PluginEditorTest : testing::Test
    {
        PluginEditorTest()
        {
            // Two presets that differ in depth, so the one that loaded can be told.
            processor.setParameter (Index::depth, 0.1f);
            EXPECT_TRUE (presets.save (processor, "a.tzpr"));
            processor.setParameter (Index::depth, 0.9f);
            EXPECT_TRUE (presets.save (processor, "b.tzpr"));
            processor.setParameter (Index::depth, ParameterTable::defaultOf (Index::depth));
        }

        ~PluginEditorTest() override
        {
            processor.removeListener (&host);
            editor.reset();
        }

        Editor& open()
        {
            editor = std::make_unique<Editor> (processor, documents.folder, documents.folder.getChildFile ("window.settings"));
            editor->setVisible (true);
            processor.addListener (&host);
            editor->timerCallback();   // the first pass, as the running timer would make it
            return *editor;
        }

        template <typename ComponentType = juce::Component>
        ComponentType& child (const juce::String& name)
        {
            for (auto* c : editor->getChildren())
                if (c->getName() == name)
                    if (auto* typed = dynamic_cast<ComponentType*> (c))
                        return *typed;

            ADD_FAILURE() << "no child " << name;
            throw std::runtime_error ("missing child");
        }

        void click (const juce::String& name)
        {
            auto& component = child (name);
            ControlTest::Mouse (component).click (component.getLocalBounds().getCentre().toFloat());
        }

        /** A click where the window's own hit test sends it, as the framework delivers clicks. */
        void clickInWindow (juce::Point<int> point)
        {
            auto* target = editor->getComponentAt (point);
            ASSERT_NE (target, nullptr);
            ControlTest::Mouse (*target).click (target->getLocalPoint (editor.get(), point).toFloat());
        }

        juce::String messageOf (const juce::String& dialogName)
        {
            return child<OrvaneAlertComponent> (dialogName).getMessage();
        }

        juce::String presetName()   { return child<juce::Label> ("presetMenu_").getText(); }

        ScratchDocuments documents;
        const PresetStorage presets { documents.presetFolder() };
        TestProcessor processor;
        HostLog host;
        std::unique_ptr<Editor> editor;
    };
}
