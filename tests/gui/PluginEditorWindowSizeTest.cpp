#include "gui/controls/OrvaneArtwork.h"
#include "gui/controls/OrvaneImageStrip.h"
#include "gui/editor/PluginEditor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    using Editor = VireldoTZ7351AudioProcessorEditor;

    /** A scratch home for one test: documents (presets) and the settings file that keeps the
        window size, never the user's own. */
    struct PluginEditorWindowSizeTest : testing::Test
    {
        ~PluginEditorWindowSizeTest() override
        {
            editor.reset();
            home.deleteRecursively();
        }

        Editor& open()
        {
            editor.reset();
            editor = std::make_unique<Editor> (processor, home.getChildFile ("Documents"), settingsFile);
            editor->setVisible (true);
            return *editor;
        }

        /** The window the editor needs in its host, as the Standalone and the VST3 wrapper measure it. */
        juce::Rectangle<int> windowArea()
        {
            juce::Component window;
            window.addAndMakeVisible (*editor);
            const auto area = window.getLocalArea (editor.get(), editor->getLocalBounds());
            window.removeChildComponent (editor.get());
            return area;
        }

        juce::Component& child (const juce::String& name)
        {
            for (auto* c : editor->getChildren())
                if (c->getName() == name)
                    return *c;

            throw std::runtime_error ("missing child");
        }

        static juce::MemoryBlock hostState (juce::AudioProcessor& processor)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            return state;
        }

        // A name of its own: ctest runs the tests of this file side by side in separate processes,
        // and a name merely not taken yet may be picked by two of them at once.
        const juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("vireldo-window-size-test-"
                                                   + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())) };
        const juce::File settingsFile = home.getChildFile (".config/Orvane/VireldoTZ7351.settings");
        TestProcessor processor;
        std::unique_ptr<Editor> editor;
    };

    /** Pixels of two images that differ in any channel. */
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB() ? 1 : 0;

        return count;
    }

    /** How much neighbouring pixels differ, summed: blur lowers it, sharp edges raise it. */
    double edgeEnergy (const juce::Image& image)
    {
        double sum = 0.0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 1; x < image.getWidth(); ++x)
                sum += std::abs (image.getPixelAt (x, y).getBrightness() - image.getPixelAt (x - 1, y).getBrightness());

        return sum;
    }

    void keepForALook (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getParentDirectory().getSiblingFile ("window-shots");
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST_F (PluginEditorWindowSizeTest, OpensAt100PercentAndEachChoiceScalesTheWholeWindow)
{
    open();
    EXPECT_EQ (editor->getWindowSize(), 100);
    EXPECT_TRUE (editor->getTransform().isIdentity());
    EXPECT_EQ (windowArea(), juce::Rectangle<int> (0, 0, 325, 454));

    struct Case { int item, percent; juce::Rectangle<int> window; };
    const Case cases[] {
        { Editor::windowSize150Item, 150, { 0, 0, 488, 681 } },
        { Editor::windowSize200Item, 200, { 0, 0, 650, 908 } },
        { Editor::windowSize100Item, 100, { 0, 0, 325, 454 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        editor->performFileMenuItem (c.item);
        EXPECT_EQ (editor->getWindowSize(), c.percent);
        EXPECT_EQ (windowArea(), c.window);

        // The layout itself stays in 100 % coordinates.
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 325, 454));
        EXPECT_EQ (child ("depthKnob_").getBounds(), juce::Rectangle<int> (68, 225, 73, 72));
    }
}

TEST_F (PluginEditorWindowSizeTest, TheChoiceIsTheUsersNotTheSongs)
{
    open();
    const auto stateBefore = hostState (processor);
    editor->performFileMenuItem (Editor::windowSize150Item);

    // Every editor opened later starts at it, from the settings file alone.
    open();
    EXPECT_EQ (editor->getWindowSize(), 150);
    EXPECT_EQ (windowArea(), juce::Rectangle<int> (0, 0, 488, 681));
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (WindowSizeSetting (settingsFile).load(), 150);

    // The host's project does not carry it.
    EXPECT_EQ (hostState (processor), stateBefore);
}

TEST_F (PluginEditorWindowSizeTest, HostScaleAndWindowSizeMultiply)
{
    WindowSizeSetting (settingsFile).save (200);
    open();

    // What the VST3 wrapper calls when the host reports its content scale.
    editor->setScaleFactor (1.5f);
    EXPECT_EQ (windowArea(), juce::Rectangle<int> (0, 0, 975, 1362));

    editor->setWindowSize (100);
    EXPECT_EQ (windowArea(), juce::Rectangle<int> (0, 0, 488, 681));

    editor->setScaleFactor (1.0f);
    EXPECT_TRUE (editor->getTransform().isIdentity());
}

TEST_F (PluginEditorWindowSizeTest, At200PercentEveryPictureIsDrawnFromItsDoubleSizePixels)
{
    open();
    const auto at100 = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto at200 = editor->createComponentSnapshot (editor->getLocalBounds(), true, 2.0f);
    keepForALook (at100, "editor-scale-100.png");
    keepForALook (at200, "editor-scale-200.png");
    ASSERT_EQ (at200.getWidth(), 650);
    ASSERT_EQ (at200.getHeight(), 908);

    // The printed legends between the controls are the double-size panel, pixel for pixel.
    const auto panel = OrvaneArtwork::loadDoubleSize (OrvaneArtwork::background);
    ASSERT_EQ (panel.getWidth(), 650);

    for (const auto area : { juce::Rectangle<int> (70, 60, 180, 35), juce::Rectangle<int> (75, 297, 180, 20) })
    {
        const auto doubled = area * 2;
        EXPECT_EQ (differingPixels (at200.getClippedImage (doubled), panel.getClippedImage (doubled)), 0) << area.toString();
    }

    // A knob on its own shows its double-size frame unchanged.
    auto& knob = dynamic_cast<juce::Slider&> (child ("depthKnob_"));
    const auto strip = OrvaneArtwork::loadDoubleSize (OrvaneArtwork::knobDepth);
    const int frame = OrvaneImageStrip::frameForProportion (knob.valueToProportionOfLength (knob.getValue()),
                                                             OrvaneArtwork::knobDepth.numFrames);
    const int frameHeight = OrvaneArtwork::knobDepth.frameHeight() * 2;
    const auto knobAt200 = knob.createComponentSnapshot (knob.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (differingPixels (knobAt200, strip.getClippedImage ({ 0, frame * frameHeight, 146, frameHeight })), 0);

    // Sharper than the 100 % window blown up to the same size.
    const auto blownUp = at100.rescaled (650, 908, juce::Graphics::mediumResamplingQuality);
    EXPECT_GT (edgeEnergy (at200), 1.3 * edgeEnergy (blownUp));
}
