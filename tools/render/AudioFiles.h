#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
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

    /** The sample rates the renderer reads. A header outside them is damaged or not meant for
        audio work, and the processor would size its delay lines for it (gigabytes at 100 MHz). */
    constexpr double lowestSampleRate = 8000.0;
    constexpr double highestSampleRate = 768000.0;

    /** Opens a file to read it piece by piece; null with a message for a file that is missing,
        unreadable, not audio, in a format the renderer does not read, with more than two
        channels or with a sample rate outside lowestSampleRate .. highestSampleRate. */
    std::unique_ptr<juce::AudioFormatReader> openForReading (const juce::File& file, juce::String& error);

    /** Reads a whole file, after the checks of openForReading. */
    bool read (const juce::File& file, Audio& audio, juce::String& error);

    /** Writes the audio that produce hands to the writer, in the format the file's extension
        names (bitDepth 0: the default), through a temporary file that replaces the target only
        when all is written. produce returns an empty string then, otherwise the whole message.
        False with a message, and the target left as it was, when any of it fails. */
    using Producer = std::function<juce::String (juce::AudioFormatWriter&)>;
    bool write (const juce::File& file, double sampleRate, int numChannels, int bitDepth,
                const Producer& produce, juce::String& error);

    /** Writes a whole buffer (see above). */
    bool write (const juce::File& file, const Audio& audio, int bitDepth, juce::String& error);

    /** JUCE's FLAC format, built against the system's libFLAC (FlacFormat.cpp). */
    std::unique_ptr<juce::AudioFormat> makeFlacFormat();
}
