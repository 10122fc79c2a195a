#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every picture the plug-in shows, by the file name it is embedded under, with its size and
    the number of frames stacked in it. The artwork tool draws exactly these pictures and the
    editor and its dialogs load them from here, so the two can never disagree on a size. */
namespace OrvaneArtwork
{
    struct Picture
    {
        const char* fileName;
        int width;          // of the whole picture
        int height;         // of the whole picture, all frames together
        int numFrames;

        constexpr int frameHeight() const noexcept  { return height / numFrames; }
    };

    // The panel and its controls
    constexpr Picture background        { "background.png",        325,  454,   1 };
    constexpr Picture knobRate          { "knob_rate.png",          73, 7272, 101 };
    constexpr Picture knobRateSync      { "knob_rate_sync.png",     73, 1368,  19 };
    constexpr Picture knobDepth         { "knob_depth.png",         73, 7272, 101 };
    constexpr Picture knobMix           { "knob_mix.png",           73, 7272, 101 };
    constexpr Picture knobLevel         { "knob_level.png",         73, 7272, 101 };
    constexpr Picture typeLever         { "lever_type.png",         48,  240,   3 };   // up, middle, down
    constexpr Picture fileButton        { "button_file.png",        58,   52,   2 };   // released, pressed
    constexpr Picture arrowLeft         { "arrow_left.png",         29,   52,   2 };
    constexpr Picture arrowRight        { "arrow_right.png",        29,   52,   2 };
    constexpr Picture abSwitch          { "switch_ab.png",          62,   46,   2 };   // A, B
    constexpr Picture copyAToB          { "copy_a_to_b.png",        75,   50,   2 };
    constexpr Picture copyBToA          { "copy_b_to_a.png",        75,   50,   2 };
    constexpr Picture stereoButton      { "button_stereo.png",      54,   44,   2 };   // lamp off, lamp on
    constexpr Picture syncButton        { "button_sync.png",        54,   44,   2 };
    constexpr Picture footswitch        { "footswitch.png",         90,  396,   4 };   // off, off pressed, on, on pressed

    // Overlays
    constexpr Picture about             { "about.png",             325,  455,   1 };
    constexpr Picture browserPanel      { "browser_panel.png",     325,  454,   1 };
    constexpr Picture titleSaveAs       { "title_save_as.png",     325,  454,   1 };
    constexpr Picture titleLoad         { "title_load.png",        325,  454,   1 };
    constexpr Picture promptPanel       { "prompt_panel.png",      325,  454,   1 };
    constexpr Picture okButton          { "button_ok.png",         132,  102,   2 };   // released, pressed
    constexpr Picture cancelButton      { "button_cancel.png",     132,  102,   2 };
    constexpr Picture saveButton        { "button_save.png",       132,  102,   2 };
    constexpr Picture newFolderButton   { "button_new_folder.png", 132,  102,   2 };
    constexpr Picture downloadButton    { "button_download.png",   132,  102,   2 };
    constexpr Picture overwriteButton   { "button_overwrite.png",  132,  102,   2 };
    constexpr Picture warningIcon       { "icon_warning.png",      325,  454,   1 };
    constexpr Picture successIcon       { "icon_success.png",      325,  454,   1 };
    constexpr Picture errorIcon         { "icon_error.png",        325,  454,   1 };

    constexpr Picture inventory[] {
        background, knobRate, knobRateSync, knobDepth, knobMix, knobLevel, typeLever,
        fileButton, arrowLeft, arrowRight, abSwitch, copyAToB, copyBToA, stereoButton, syncButton,
        footswitch, about, browserPanel, titleSaveAs, titleLoad, promptPanel,
        okButton, cancelButton, saveButton, newFolderButton, downloadButton, overwriteButton,
        warningIcon, successIcon, errorIcon
    };

    /** Every picture is also drawn at twice its width and height, for windows shown above 100 %
        (the window size chosen in the File menu, a host's or a display's scale). */
    constexpr int doubleSize = 2;

    /** The file name the double-size picture is embedded under: "knob_rate@2x.png". */
    inline juce::String doubleSizeFileName (const Picture& picture)
    {
        const juce::String name (picture.fileName);
        return name.upToLastOccurrenceOf (".", false, false) + "@" + juce::String (doubleSize) + "x"
             + name.fromLastOccurrenceOf (".", true, false);
    }

    /** The embedded picture, decoded once and then shared through the image cache;
        an invalid image when the build has no such picture. */
    juce::Image load (const Picture& picture);

    /** The embedded double-size picture, shared like the 1x one; invalid when the build has none. */
    juce::Image loadDoubleSize (const Picture& picture);

    /** The one rule for which pixels to draw: as soon as one unit of the window covers more than one
        physical pixel, scaling the double-size picture down stays sharp where scaling the 1x one up
        would blur. */
    constexpr bool drawsDoubleSize (float physicalPixelScale) noexcept  { return physicalPixelScale > 1.0f; }

    /** A picture as the controls and dialogs hold it: its 1x pixels, and for a picture of the
        inventory the way to its double-size pixels, decoded the first time a scaled window draws.
        Drawing asks the context for its scale and takes the pixels drawsDoubleSize chooses; all
        sizes and areas stay in 1x units, so no layout knows which pixels were drawn. */
    class ScaledImage
    {
    public:
        ScaledImage() = default;

        /** A picture with one size only (drawn at any scale from these pixels). */
        ScaledImage (juce::Image normalSize);

        /** An embedded picture in both sizes. */
        explicit ScaledImage (const Picture& picture);

        bool isValid() const noexcept                       { return normalSize.isValid(); }
        const juce::Image& getNormalSize() const noexcept   { return normalSize; }
        int getWidth() const noexcept                       { return normalSize.getWidth(); }
        int getHeight() const noexcept                      { return normalSize.getHeight(); }

        /** The pixels to draw on a context mapping one unit to that many physical pixels. */
        const juce::Image& forScale (float physicalPixelScale) const;

        /** Draws an area of the picture (in 1x pixels) into a destination, from the pixels that
            suit the context's scale; nothing when the picture is invalid. */
        void draw (juce::Graphics& g, juce::Rectangle<int> source, juce::Rectangle<int> destination) const;

        /** Draws the whole picture at its 1x size with its top left at a point. */
        void drawAt (juce::Graphics& g, int x, int y) const;

    private:
        juce::Image normalSize;
        Picture embedded { nullptr, 0, 0, 1 };   // no file name: a picture with one size
        mutable juce::Image doubleSizePixels;
        mutable bool doubleSizeLooked = false;
    };

    /** An embedded picture in both sizes. */
    inline ScaledImage loadScaled (const Picture& picture)  { return ScaledImage (picture); }
}
