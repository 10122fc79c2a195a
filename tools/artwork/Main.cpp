// Draws every picture of the plug-in into a folder (resources/artwork), optionally with
// previews of the assembled editor:   vireldo_artwork <folder> [--mockup <folder>]

#include "ArtworkFonts.h"
#include "ButtonArt.h"
#include "DialogArt.h"
#include "FootswitchArt.h"
#include "KnobArt.h"
#include "LeverArt.h"
#include "Mockup.h"
#include "PanelArt.h"

#include <iostream>

namespace
{
    using namespace OrvaneArtwork;
    using Painter = std::function<juce::Image (const Picture&)>;

    // The picture is held by reference, which lets main compare addresses; an entry is valid only
    // as long as the Picture it names.
    struct Entry
    {
        const Picture& picture;
        Painter paint;
    };

    // Builds the table that ties each picture to its drawing function. A Painter takes nothing but
    // the picture, so functions that need more, such as a caption or a group, are wrapped in
    // lambdas that fix the extra arguments.
    std::vector<Entry> painters()
    {
        using KnobArt::Group;

        const auto key = [] (const char* caption, float height)
        {
            // Captured by value because the returned painter runs after key has returned. Only the
            // caption's pointer is copied, so the text must outlive the table, as string literals
            // do.
            return [=] (const Picture& p) { return ButtonArt::captionKey (p, caption, height); };
        };
        const auto icon = [] (DialogArt::Icon kind)
        {
            return [=] (const Picture& p) { return DialogArt::icon (p, kind); };
        };

        return {
            { background,      PanelArt::background },
            { knobRate,        [] (const Picture& p) { return KnobArt::continuous (p, Group::modulation); } },
            { knobRateSync,    [] (const Picture& p) { return KnobArt::stepped (p, Group::modulation); } },
            { knobDepth,       [] (const Picture& p) { return KnobArt::continuous (p, Group::modulation); } },
            { knobMix,         [] (const Picture& p) { return KnobArt::continuous (p, Group::output); } },
            { knobLevel,       [] (const Picture& p) { return KnobArt::continuous (p, Group::output); } },
            { typeLever,       LeverArt::typeLever },
            { fileButton,      key ("FILE", 11.0f) },
            { arrowLeft,       [] (const Picture& p) { return ButtonArt::arrowKey (p, false); } },
            { arrowRight,      [] (const Picture& p) { return ButtonArt::arrowKey (p, true); } },
            { abSwitch,        ButtonArt::abSwitch },
            { copyAToB,        [] (const Picture& p) { return ButtonArt::copyKey (p, "A", "B"); } },
            { copyBToA,        [] (const Picture& p) { return ButtonArt::copyKey (p, "B", "A"); } },
            { stereoButton,    [] (const Picture& p) { return ButtonArt::lampKey (p, "STEREO"); } },
            { syncButton,      [] (const Picture& p) { return ButtonArt::lampKey (p, "SYNC"); } },
            { footswitch,      FootswitchArt::footswitch },
            { about,           PanelArt::about },
            { browserPanel,    DialogArt::browserPanel },
            { titleSaveAs,     [] (const Picture& p) { return DialogArt::title (p, "SAVE AS"); } },
            { titleLoad,       [] (const Picture& p) { return DialogArt::title (p, "LOAD"); } },
            { promptPanel,     DialogArt::promptPanel },
            { okButton,        key ("OK", 14.0f) },
            { cancelButton,    key ("CANCEL", 14.0f) },
            { saveButton,      key ("SAVE", 14.0f) },
            { newFolderButton, key ("NEW FOLDER", 14.0f) },
            { downloadButton,  key ("DOWNLOAD", 14.0f) },
            { overwriteButton, key ("OVERWRITE", 14.0f) },
            { warningIcon,     icon (DialogArt::Icon::warning) },
            { successIcon,     icon (DialogArt::Icon::success) },
            { errorIcon,       icon (DialogArt::Icon::error) },
        };
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();   // the stream would otherwise write over the old file's start
        juce::FileOutputStream out (file);
        // A stream that failed to open ends the test here, before the encoder touches it.
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

// Returns 2 for a wrong command line, 1 when fonts, a drawing or a write fail, and 0 on success. A
// failure stops the run at once, leaving the pictures written so far in the folder.
int main (int argc, char* argv[])
{
    // The argument count is tested first, so argv[2] is read only when it exists.
    if (argc != 2 && ! (argc == 4 && juce::String (argv[2]) == "--mockup"))
    {
        std::cerr << "usage: vireldo_artwork <output folder> [--mockup <folder>]\n";
        return 2;
    }

    // The fonts must be loaded before any painter runs, as the legends are set in them.
    if (! ArtworkFonts::load())
        return 1;

    // A relative path is resolved against the working directory; an absolute one is used as it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    const auto entries = painters();
    Mockup::Pictures drawn;

    // Each picture twice: at its own size, and at twice the width and height for scaled windows.
    for (const int scale : { 1, doubleSize })
    {
        // The scale is shared drawing state, not an argument of the painters, so it has to be set
        // before the first picture of each pass.
        Drawing::setPixelScale (scale);

        for (const auto& picture : inventory)
        {
            // An entry matches by address or, when its Picture is another object, by equal file
            // name. The lookup starts from the inventory, so a table entry that the inventory
            // lacks is never drawn.
            const auto entry = std::find_if (entries.begin(), entries.end(),
                                             [&] (const Entry& e) { return &e.picture == &picture || juce::String (e.picture.fileName) == picture.fileName; });

            if (entry == entries.end())
            {
                std::cerr << "No drawing for " << picture.fileName << "\n";
                return 1;
            }

            const auto image = entry->paint (picture);
            const auto fileName = scale == 1 ? juce::String (picture.fileName) : doubleSizeFileName (picture);

            // Catches a painter that ignores the scale or miscounts its frames: a picture listed
            // as 100 x 50 must come out as 200 x 100 at scale 2.
            if (image.getWidth() != picture.width * scale || image.getHeight() != picture.height * scale)
            {
                std::cerr << fileName << " came out " << image.getWidth() << " x " << image.getHeight() << "\n";
                return 1;
            }

            if (! writePng (image, folder.getChildFile (fileName)))
            {
                std::cerr << "Cannot write " << fileName << "\n";
                return 1;
            }

            // The previews cut frames out using the unscaled picture sizes, so they need the first
            // pass's images.
            if (scale == 1)
                drawn[picture.fileName] = image;
        }
    }

    if (argc == 4 && ! Mockup::write (drawn, juce::File::getCurrentWorkingDirectory().getChildFile (argv[3])))
    {
        std::cerr << "Cannot write the previews\n";
        return 1;
    }

    // The map is keyed by file name, so this counts distinct names, each once although it was
    // written in two sizes.
    std::cout << "Wrote " << drawn.size() << " pictures in two sizes to " << folder.getFullPathName() << "\n";
    return 0;
}
