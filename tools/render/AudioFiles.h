#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** Reading and writing the audio files the renderer works on: WAV, AIFF and FLAC through JUCE's
    formats. A file is written through a temporary file that replaces the target only when it is
    complete, so nothing half-written is ever left under the target's name. */
namespace AudioFiles
{
    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    /** The extensions an output may have, in the form ".wav". */
    juce::StringArray writableExtensions();

    /** Whether a file name ends in one of the writable extensions (any case). */
    bool isWritableName (const juce::File& file);

    /** The sample format written when none is asked for: 32-bit float WAV, 24-bit AIFF and FLAC. */
    int defaultBitDepth (const juce::File& file);

    /** Empty when the file's format can hold this bit depth; otherwise a message naming those it can. */
    juce::String checkBitDepth (const juce::File& file, int bitDepth);

    /** Reads a whole file; false with a message for a file that is missing, unreadable, not audio
        or in a format the renderer does not read. */
    bool read (const juce::File& file, Audio& audio, juce::String& error);

    /** Writes audio to the file in the format its extension names (bitDepth 0: the default);
        false with a message, and the target left as it was, when that is not possible. */
    bool write (const juce::File& file, const Audio& audio, int bitDepth, juce::String& error);

    /** JUCE's FLAC format, built against the system's libFLAC (FlacFormat.cpp). */
    std::unique_ptr<juce::AudioFormat> makeFlacFormat();
}
