/*
 * Reads three weights of DejaVu Sans from a fixed system folder and makes fonts of a given height
 * from them. The faces are shared by the whole namespace, so load must have returned true before a
 * font is asked for.
 */
#include "ArtworkFonts.h"

#include <iostream>

namespace ArtworkFonts
{
namespace
{
    const juce::File fontFolder ("/usr/share/fonts/truetype/dejavu");

    juce::Typeface::Ptr boldFace, regularFace, lightFace;

    // Returns null, after a message, when the file cannot be read.
    juce::Typeface::Ptr loadFace (const char* fileName)
    {
        const auto file = fontFolder.getChildFile (fileName);
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data))
        {
            std::cerr << "Missing font " << file.getFullPathName() << " (Debian package fonts-dejavu-core)\n";
            return nullptr;
        }

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    juce::Font make (const juce::Typeface::Ptr& face, float height)
    {
        return juce::Font (face).withHeight (height);
    }
}

bool load()
{
    // All three are tried before the result is formed, so one run names every missing file.
    boldFace = loadFace ("DejaVuSans-Bold.ttf");
    regularFace = loadFace ("DejaVuSans.ttf");
    lightFace = loadFace ("DejaVuSans-ExtraLight.ttf");
    return boldFace != nullptr && regularFace != nullptr && lightFace != nullptr;
}

juce::Font bold (float height)      { return make (boldFace, height); }
juce::Font regular (float height)   { return make (regularFace, height); }
juce::Font light (float height)     { return make (lightFace, height); }
}
