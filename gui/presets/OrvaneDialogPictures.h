#pragma once

#include "../controls/OrvaneArtwork.h"

/** The picture kinds the dialogs are configured with: which button strip a button kind draws
    and which icon an alert kind shows. The browser, the new-folder prompt and the alerts share
    one table, so a kind means the same picture everywhere. */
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

    /** 3 and 4 are CANCEL, 5 SAVE, 8 NEW FOLDER, 9 DOWNLOAD, 10 OVERWRITE; every other kind OK. */
    constexpr OrvaneArtwork::Picture buttonPicture (int kind) noexcept
    {
        switch (kind)
        {
            case 3: case 4:              return OrvaneArtwork::cancelButton;
            case saveButtonKind:         return OrvaneArtwork::saveButton;
            case newFolderButtonKind:    return OrvaneArtwork::newFolderButton;
            case downloadButtonKind:     return OrvaneArtwork::downloadButton;
            case overwriteButtonKind:    return OrvaneArtwork::overwriteButton;
            default:                     return OrvaneArtwork::okButton;
        }
    }

    /** What a button of a kind is called, to a screen reader: its picture's caption. */
    inline juce::String buttonTitle (int kind)
    {
        switch (kind)
        {
            case 3: case 4:              return "Cancel";
            case saveButtonKind:         return "Save";
            case newFolderButtonKind:    return "New Folder";
            case downloadButtonKind:     return "Download";
            case overwriteButtonKind:    return "Overwrite";
            default:                     return "OK";
        }
    }

    /** What an alert with an icon kind is called, to a screen reader (its message is read after). */
    inline juce::String iconTitle (int kind)
    {
        switch (kind)
        {
            case warningIcon:   return "Warning";
            case successIcon:   return "Done";
            case errorIcon:     return "Error";
            default:            return "Message";
        }
    }

    /** The icon picture of a kind; a picture without a file name for a kind that has none. */
    constexpr OrvaneArtwork::Picture iconPicture (int kind) noexcept
    {
        switch (kind)
        {
            case warningIcon:   return OrvaneArtwork::warningIcon;
            case successIcon:   return OrvaneArtwork::successIcon;
            case errorIcon:     return OrvaneArtwork::errorIcon;
            default:            return { nullptr, 0, 0, 1 };
        }
    }

    /** Every dialog covers the whole editor window. */
    constexpr int dialogWidth = 325;
    constexpr int dialogHeight = 454;

    /** The light grey of every dialog text. */
    inline juce::Colour textColour()   { return juce::Colour (211, 211, 211); }
}
