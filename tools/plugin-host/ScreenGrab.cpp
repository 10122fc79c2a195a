/*
 * Copies a rectangle of the X root window into opaque 0xAARRGGBB pixels, row by row from the top.
 * grab opens a display connection of its own for each call, and Channel converts the visual's
 * colour masks to 8 bits. Call keepRunningOnProtocolErrors beforehand: Xlib's default handler ends
 * the process when a rectangle reaches off the screen, while with this one grab can return false.
 */
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ScreenGrab
{
namespace
{
    /** The position of a colour mask's lowest bit and its width, to bring any TrueColor visual to 8 bits. */
    struct Channel
    {
        explicit Channel (unsigned long mask)
        {
            // An empty mask would keep the first loop running forever. A mask of 0xff00 gives
            // shift 8 and bits 8.
            if (mask == 0)
                return;

            while ((mask & 1) == 0) { mask >>= 1; ++shift; }
            while ((mask & 1) != 0) { mask >>= 1; ++bits; }
        }

        std::uint32_t eightBit (unsigned long pixel) const
        {
            if (bits == 0)
                return 0;

            // Narrow channels are stretched to the full range: with 5 bits, 31 becomes 255 and 16
            // becomes 131. Wider ones lose their lowest bits.
            const auto value = (std::uint32_t) ((pixel >> shift) & ((1ul << bits) - 1));
            return bits >= 8 ? value >> (bits - 8) : (value * 255u) / ((1u << bits) - 1u);
        }

        int shift = 0, bits = 0;
    };

    int ignoreProtocolError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

void keepRunningOnProtocolErrors()
{
    XSetErrorHandler (ignoreProtocolError);
}

bool grab (int x, int y, int width, int height, std::vector<std::uint32_t>& pixels, std::string& error)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display (run under xvfb-run)";
        return false;
    }

    // Everything drawn so far by any client reaches the screen before it is read.
    XSync (display, False);
    auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    if (image == nullptr)
    {
        XCloseDisplay (display);
        error = "the screen could not be read at that place";
        return false;
    }

    const Channel red (image->red_mask), green (image->green_mask), blue (image->blue_mask);
    pixels.resize ((size_t) width * (size_t) height);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = XGetPixel (image, column, row);
            pixels[(size_t) row * (size_t) width + (size_t) column]
                = 0xff000000u | (red.eightBit (pixel) << 16) | (green.eightBit (pixel) << 8) | blue.eightBit (pixel);
        }

    XDestroyImage (image);
    XCloseDisplay (display);
    return true;
}
}
