#include "gui/controls/OrvaneArtwork.h"
#include "gui/controls/OrvaneArtworkFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>

namespace
{
    struct ExpectedPicture
    {
        const char* fileName;
        int width, height, numFrames;
    };

    // Sizes the editor's layout and the dialogs are built around.
    const ExpectedPicture expectedPictures[] {
        { "background.png",        325,  454,   1 },
        { "knob_rate.png",          73, 7272, 101 },
        { "knob_rate_sync.png",     73, 1368,  19 },
        { "knob_depth.png",         73, 7272, 101 },
        { "knob_mix.png",           73, 7272, 101 },
        { "knob_level.png",         73, 7272, 101 },
        { "lever_type.png",         48,  240,   3 },
        { "button_file.png",        58,   52,   2 },
        { "arrow_left.png",         29,   52,   2 },
        { "arrow_right.png",        29,   52,   2 },
        { "switch_ab.png",          62,   46,   2 },
        { "copy_a_to_b.png",        75,   50,   2 },
        { "copy_b_to_a.png",        75,   50,   2 },
        { "button_stereo.png",      54,   44,   2 },
        { "button_sync.png",        54,   44,   2 },
        { "footswitch.png",         90,  396,   4 },
        { "about.png",             325,  455,   1 },
        { "browser_panel.png",     325,  454,   1 },
        { "title_save_as.png",     325,  454,   1 },
        { "title_load.png",        325,  454,   1 },
        { "prompt_panel.png",      325,  454,   1 },
        { "button_ok.png",         132,  102,   2 },
        { "button_cancel.png",     132,  102,   2 },
        { "button_save.png",       132,  102,   2 },
        { "button_new_folder.png", 132,  102,   2 },
        { "button_download.png",   132,  102,   2 },
        { "button_overwrite.png",  132,  102,   2 },
        { "icon_warning.png",      325,  454,   1 },
        { "icon_success.png",      325,  454,   1 },
        { "icon_error.png",        325,  454,   1 },
    };

    const OrvaneArtwork::Picture* findPicture (const char* fileName)
    {
        for (const auto& picture : OrvaneArtwork::inventory)
            if (juce::String (picture.fileName) == fileName)
                return &picture;

        return nullptr;
    }

    const OrvaneArtwork::EmbeddedFile* findEmbeddedFile (const juce::String& fileName)
    {
        for (const auto& file : OrvaneArtwork::embeddedFiles())
            if (fileName == file.fileName)
                return &file;

        return nullptr;
    }
}

TEST (OrvaneArtworkTest, EveryPictureIsEmbeddedAtItsSizeWithWholeFrames)
{
    for (const auto& expected : expectedPictures)
    {
        SCOPED_TRACE (expected.fileName);

        const auto* picture = findPicture (expected.fileName);
        ASSERT_NE (picture, nullptr);
        EXPECT_EQ (picture->width, expected.width);
        EXPECT_EQ (picture->height, expected.height);
        EXPECT_EQ (picture->numFrames, expected.numFrames);
        EXPECT_EQ (expected.height % expected.numFrames, 0);

        const auto image = OrvaneArtwork::load (*picture);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
    }

    EXPECT_EQ (std::size (OrvaneArtwork::inventory), std::size (expectedPictures));
}

TEST (OrvaneArtworkTest, EveryFileOfTheArtworkFolderIsEmbeddedAndEqualFilesShareOneCopy)
{
    const auto folder = juce::File (VIRELDO_SOURCE_DIR).getChildFile ("resources").getChildFile ("artwork");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    ASSERT_FALSE (files.isEmpty()) << folder.getFullPathName();

    // Each distinct content of the folder, and the embedded copy that holds it.
    std::map<std::string, const char*> copyOfContent;

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));

        const auto* embedded = findEmbeddedFile (file.getFileName());
        ASSERT_NE (embedded, nullptr);
        ASSERT_NE (embedded->data, nullptr);
        ASSERT_EQ (embedded->size, static_cast<int> (bytes.getSize()));
        EXPECT_EQ (std::memcmp (embedded->data, bytes.getData(), bytes.getSize()), 0);

        const auto copy = copyOfContent.emplace (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()),
                                                 embedded->data).first;
        EXPECT_EQ (embedded->data, copy->second) << "embedded again, though equal to an embedded picture";
    }

    EXPECT_EQ (OrvaneArtwork::embeddedFiles().count, files.size()) << "a name with no file behind it";
}

TEST (OrvaneArtworkTest, PicturesAreDecodedOnceAndShared)
{
    const auto first = OrvaneArtwork::load (OrvaneArtwork::knobDepth);
    const auto second = OrvaneArtwork::load (OrvaneArtwork::knobDepth);

    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (OrvaneArtworkTest, OverlaysLeaveTheWindowVisibleAroundTheirContent)
{
    // Titles and icons are laid over the dialogs' panels, the prompt panel over the editor.
    for (const auto* picture : { &OrvaneArtwork::titleSaveAs, &OrvaneArtwork::warningIcon, &OrvaneArtwork::promptPanel })
    {
        SCOPED_TRACE (picture->fileName);
        const auto image = OrvaneArtwork::load (*picture);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 3, image.getHeight() - 3).getAlpha(), 0);
    }

    EXPECT_EQ (OrvaneArtwork::load (OrvaneArtwork::background).getPixelAt (2, 2).getAlpha(), 255);
}

TEST (OrvaneArtworkTest, EveryPictureIsEmbeddedAgainAtTwiceItsSize)
{
    for (const auto& picture : OrvaneArtwork::inventory)
    {
        SCOPED_TRACE (picture.fileName);
        const auto doubled = OrvaneArtwork::loadDoubleSize (picture);
        ASSERT_TRUE (doubled.isValid());
        EXPECT_EQ (doubled.getWidth(), picture.width * 2);
        EXPECT_EQ (doubled.getHeight(), picture.height * 2);
    }

    EXPECT_EQ (OrvaneArtwork::doubleSizeFileName (OrvaneArtwork::knobRateSync), "knob_rate_sync@2x.png");
}

TEST (OrvaneArtworkTest, DoubleSizePixelsAreChosenAbove100Percent)
{
    const OrvaneArtwork::ScaledImage knob (OrvaneArtwork::knobMix);
    const juce::Image oneSizeOnly (juce::Image::ARGB, 10, 20, true);
    const OrvaneArtwork::ScaledImage plain (oneSizeOnly);

    struct Case { float scale; int knobWidth; };
    const Case cases[] { { 0.5f, 73 }, { 1.0f, 73 }, { 1.25f, 146 }, { 1.5f, 146 }, { 2.0f, 146 }, { 3.0f, 146 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (knob.forScale (c.scale).getWidth(), c.knobWidth);
        EXPECT_EQ (plain.forScale (c.scale).getWidth(), 10) << "a picture with one size keeps it";
    }

    // The same pixels every time: the double-size picture is decoded once.
    EXPECT_EQ (knob.forScale (2.0f).getPixelData(), OrvaneArtwork::ScaledImage (OrvaneArtwork::knobMix).forScale (2.0f).getPixelData());
    EXPECT_EQ (knob.getWidth(), 73);
}
