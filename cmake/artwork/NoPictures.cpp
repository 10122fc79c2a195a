// The table of a program that never opens the window (the offline renderer, the preset writer):
// empty. The processor's code can still create the editor; it would draw without pictures.

#include "gui/controls/OrvaneArtworkFiles.h"

namespace OrvaneArtwork
{
EmbeddedFiles embeddedFiles()
{
    return {};
}
}
