// vireldo-demo-clip: writes the demo's dry music (see DemoClip.h) as a 48 kHz, 32-bit float WAV.
//
//   vireldo-demo-clip <file.wav>

#include "AudioFiles.h"
#include "DemoClip.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vireldo-demo-clip <file.wav>" << std::endl;
        return 2;
    }

    AudioFiles::Audio audio;
    audio.sampleRate = 48000.0;
    audio.samples = DemoClip::make (audio.sampleRate);

    juce::String error;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! AudioFiles::write (file, audio, 32, error))
    {
        std::cerr << "vireldo-demo-clip: " << error << std::endl;
        return 1;
    }

    return 0;
}
