/*
 * Assembles previews from pictures that are already painted, looking them up by file name. The
 * editor view is built first, by laying one frame of each control over the background. It is saved
 * on its own and then copied as the backdrop for the browser and alert overlays, while the about
 * box gets a blank canvas. A failed save does not stop the later ones, but it makes the final
 * result false.
 */
#include "Mockup.h"

#include "ArtworkFonts.h"

namespace Mockup
{
namespace
{
    using namespace OrvaneArtwork;

    // The rectangle is the destination in editor pixels; the frame counts from 0 down the strip.
    struct Placement
    {
        const Picture& picture;
        int x, y, width, height;
        int frame;
    };

    const juce::Image& get (const Pictures& pictures, const Picture& picture)
    {
        // Throws std::out_of_range if the picture is absent, so the map must hold each picture the
        // previews use.
        return pictures.at (picture.fileName);
    }

    void place (juce::Graphics& g, const Pictures& pictures, const Placement& p)
    {
        // Frames are stacked vertically, so frame 2 of a strip with 72-pixel frames is cut from y
        // 144. The cut is scaled to the destination if the sizes differ.
        g.drawImage (get (pictures, p.picture), p.x, p.y, p.width, p.height,
                     0, p.frame * p.picture.frameHeight(), p.picture.width, p.picture.frameHeight());
    }

    juce::Image editor (const Pictures& pictures)
    {
        juce::Image image (juce::Image::ARGB, 325, 454, true);
        juce::Graphics g (image);
        g.drawImageAt (get (pictures, background), 0, 0);

        const Placement controls[] {
            { fileButton,   6,   3,   58, 26, 0 },
            { arrowLeft,    263, 3,   29, 26, 0 },
            { arrowRight,   292, 3,   29, 26, 1 },
            { abSwitch,     92,  35,  62, 23, 0 },
            { copyAToB,     163, 30,  75, 25, 0 },
            { footswitch,   222, 354, 90, 99, 2 },
            { stereoButton, 263, 62,  54, 22, 1 },
            { syncButton,   7,   62,  54, 22, 0 },
            { typeLever,    106, 137, 48, 80, 0 },
            { knobRate,     14,  126, 73, 72, 56 },
            { knobDepth,    68,  225, 73, 72, 20 },
            { knobMix,      180, 225, 73, 72, 50 },
            { knobLevel,    237, 126, 73, 72, 75 },
        };

        for (const auto& p : controls)
            place (g, pictures, p);

        g.setColour (juce::Colours::black);
        g.setFont (ArtworkFonts::regular (15.0f));
        // The name field starts at x 67 and is 192 wide; the text is inset by 5 on each side.
        g.drawText ("Init", 67 + 5, 3, 192 - 10, 26, juce::Justification::centredLeft);
        return image;
    }

    /** Text as the dialogs' labels show it: light grey in the framework's 15-pixel font. */
    void drawLabelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
    {
        g.setColour (juce::Colour (211, 211, 211));
        g.setFont (ArtworkFonts::regular (15.0f));
        // Wraps the text and allows up to six lines, which the alert's message with its blank line
        // needs.
        g.drawFittedText (text, area, justification, 6);
    }

    bool save (const juce::Image& image, const juce::File& file)
    {
        // FileOutputStream opens an existing file at its end, so without this a new picture would
        // be appended to the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

bool write (const Pictures& pictures, const juce::File& folder)
{
    const auto panel = editor (pictures);
    bool ok = save (panel, folder.getChildFile ("mockup.png"));

    {
        // The about box is one pixel taller than the window; the preview shows the window's part.
        juce::Image image (juce::Image::ARGB, 325, 454, true);
        juce::Graphics g (image);
        g.drawImageAt (get (pictures, about), 0, 0);
        drawLabelText (g, "1.2.0 (64bit)", { 150, 112, 100, 16 }, juce::Justification::centredLeft);
        // The save stands before ok so that it runs even after an earlier failure; the other way
        // round, && would skip it.
        ok = save (image, folder.getChildFile ("mockup_about.png")) && ok;
    }

    {
        // Image is a shared handle, so a plain assignment would paint the browser into the panel
        // and it would show through in the alert preview too.
        juce::Image image = panel.createCopy();
        juce::Graphics g (image);
        g.drawImageAt (get (pictures, browserPanel), 0, 0);
        g.drawImageAt (get (pictures, titleSaveAs), 0, 0);
        g.setColour (juce::Colour (0xfff0f0f0));
        g.fillRect (12, 59, 300, 275);
        g.setColour (juce::Colours::grey);
        g.drawText ("(file chooser)", 12, 59, 300, 275, juce::Justification::centred);
        place (g, pictures, { newFolderButton, 16, 336, 132, 51, 0 });
        place (g, pictures, { saveButton, 179, 336, 132, 51, 0 });
        place (g, pictures, { cancelButton, 179, 386, 132, 51, 1 });
        ok = save (image, folder.getChildFile ("mockup_browser.png")) && ok;
    }

    {
        juce::Image image = panel.createCopy();
        juce::Graphics g (image);
        g.drawImageAt (get (pictures, promptPanel), 0, 0);
        g.drawImageAt (get (pictures, warningIcon), 0, 12);
        drawLabelText (g, "Are you sure you want to overwrite this preset?\n\n\"Leads/Wide.tzpr\"",
                       { 32, 136, 260, 182 }, juce::Justification::centred);
        place (g, pictures, { okButton, 16, 307, 132, 51, 0 });
        place (g, pictures, { cancelButton, 179, 307, 132, 51, 0 });
        ok = save (image, folder.getChildFile ("mockup_alert.png")) && ok;
    }

    return ok;
}
}
