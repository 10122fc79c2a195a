#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typefaces of the artwork, read from the DejaVu files of Debian's fonts-dejavu-core so the
    pictures come out the same on every machine, whatever fontconfig would have picked. */
namespace ArtworkFonts
{
    /** Loads the typefaces; false (with a message on stderr) when a font file is missing. */
    bool load();

    /** Captions and legends. */
    juce::Font bold (float height);
    /** Body texts of the about box. */
    juce::Font regular (float height);
    /** The thin second line of the product logo. */
    juce::Font light (float height);
}
