#pragma once

#include "Drawing.h"

#include <map>

/** Previews of the pictures put together as the editor and its overlays place them, for
    looking at the design as a whole. Not part of the product. */
namespace Mockup
{
    using Pictures = std::map<juce::String, juce::Image>;

    /** Writes mockup.png (the editor) and mockup_about.png, mockup_browser.png, mockup_alert.png. */
    bool write (const Pictures& pictures, const juce::File& folder);
}
