// JUCE's FLAC reader and writer, compiled here against the system's libFLAC. Debian's JUCE leaves
// out its bundled codec copies, and the plug-in itself needs no FLAC, so the shared code is built
// without it; only the renderer compiles this one codec, in this one file.
#undef JUCE_USE_FLAC
#define JUCE_USE_FLAC 1
#define JUCE_INCLUDE_FLAC_CODE 0

#include <juce_audio_formats/juce_audio_formats.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wsign-conversion", "-Wconversion", "-Wzero-as-null-pointer-constant",
                                     "-Wswitch-enum", "-Wredundant-decls", "-Wundef")
#include <juce_audio_formats/codecs/juce_FlacAudioFormat.cpp>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "AudioFiles.h"

std::unique_ptr<juce::AudioFormat> AudioFiles::makeFlacFormat()
{
    return std::make_unique<juce::FlacAudioFormat>();
}
