#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** What the X display shows in a rectangle of the screen, as 0xAARRGGBB pixels row by row.
    Kept apart from everything else: the X headers define names that clash with the framework's. */
namespace ScreenGrab
{
    bool grab (int x, int y, int width, int height, std::vector<std::uint32_t>& pixels, std::string& error);

    /** Lets the process outlive a refused window request, as a host must. Xlib's default handler
        ends the process on any protocol error, and the framework installs its own only in
        programs that are a JUCE application; without a window manager, for example, asking
        whether a window is minimised names a property that does not exist yet. */
    void keepRunningOnProtocolErrors();
}
