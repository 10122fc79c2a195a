#pragma once

#include "../controls/Orvane2StateKickButton.h"
#include "../controls/OrvaneArtwork.h"

/** The picture kinds the dialogs are configured with: which button strip a button kind draws
    and which icon an alert kind shows, each with the name a screen reader reads for it. The
    browser, the new-folder prompt and the alerts share one table, so a kind means the same
    picture and name everywhere. */
namespace OrvaneDialogPictures
{
    /** Button kinds, each a strip of two 132 x 51 frames (released, pressed). */
    enum ButtonKind
    {
        okButtonKind        = 1,
        cancelButtonKind    = 3,
        saveButtonKind      = 5,
        newFolderButtonKind = 8,
        downloadButtonKind  = 9,
        overwriteButtonKind = 10
    };

    /** Alert icon kinds, each a full-window picture transparent around the icon. */
    enum IconKind
    {
        warningIcon = 1,
        successIcon = 3,
        errorIcon   = 4
    };

    /** What a picture shows and what a screen reader calls it: one entry, so the two always match. */
    struct Face
    {
        OrvaneArtwork::Picture picture;
        const char* name;
    };

    /** A button kind's strip and caption: 3 and 4 are CANCEL, 5 SAVE, 8 NEW FOLDER, 9 DOWNLOAD,
        10 OVERWRITE; every other kind OK. */
    constexpr Face buttonFace (int kind) noexcept
    {
        switch (kind)
        {
            case 3: case 4:              return { OrvaneArtwork::cancelButton,    "Cancel" };
            case saveButtonKind:         return { OrvaneArtwork::saveButton,      "Save" };
            case newFolderButtonKind:    return { OrvaneArtwork::newFolderButton, "New Folder" };
            case downloadButtonKind:     return { OrvaneArtwork::downloadButton,  "Download" };
            case overwriteButtonKind:    return { OrvaneArtwork::overwriteButton, "Overwrite" };
            default:                     return { OrvaneArtwork::okButton,        "OK" };
        }
    }

    /** An icon kind's picture (one without a file name for a kind that has none) and the name of
        an alert that shows it (its message is read after). */
    constexpr Face iconFace (int kind) noexcept
    {
        switch (kind)
        {
            case warningIcon:   return { OrvaneArtwork::warningIcon, "Warning" };
            case successIcon:   return { OrvaneArtwork::successIcon, "Done" };
            case errorIcon:     return { OrvaneArtwork::errorIcon,   "Error" };
            default:            return { { nullptr, 0, 0, 1 },       "Message" };
        }
    }

    /** Draws a dialog button as its kind and names it after its caption. */
    inline void setButtonKind (Orvane2StateKickButton& button, int kind)
    {
        const auto face = buttonFace (kind);
        button.setImage (OrvaneArtwork::loadScaled (face.picture));
        button.setTitle (face.name);
    }

    /** Every dialog covers the whole editor window. */
    constexpr int dialogWidth = 325;
    constexpr int dialogHeight = 454;

    /** The light grey of every dialog text. */
    inline juce::Colour textColour()   { return juce::Colour (211, 211, 211); }
}
