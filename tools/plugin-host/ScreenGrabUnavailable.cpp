// Reading the screen back is done through the X display only; elsewhere the window commands report
// that they cannot take a picture.

#include "ScreenGrab.h"

namespace ScreenGrab
{
bool grab (int, int, int, int, std::vector<std::uint32_t>&, std::string& error)
{
    error = "reading the screen back needs an X display";
    return false;
}

void keepRunningOnProtocolErrors() {}
}
