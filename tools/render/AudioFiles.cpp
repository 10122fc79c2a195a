#include "AudioFiles.h"

#include "plugin/PresetStorage.h"

#include <cmath>
#include <limits>

namespace AudioFiles
{
namespace
{
    /** Hands writes to a stream owned elsewhere: JUCE's writers delete the stream they write to,
        while the temporary file's stream belongs to replaceFileAtomically. */
    class BorrowedOutputStream final : public juce::OutputStream
    {
    public:
        explicit BorrowedOutputStream (juce::OutputStream& target) noexcept : out (target) {}

        void flush() override                                { out.flush(); }
        bool setPosition (juce::int64 position) override     { return out.setPosition (position); }
        juce::int64 getPosition() override                   { return out.getPosition(); }
        bool write (const void* data, size_t numBytes) override { return out.write (data, numBytes); }

    private:
        // Not owned: the target must outlive this object and any writer that holds it.
        juce::OutputStream& out;
    };

    /** The formats the renderer reads and writes. */
    struct RendererFormats final : juce::AudioFormatManager
    {
        RendererFormats()
        {
            // The flag marks WAV as the default format. The manager takes ownership of each
            // pointer, hence the release() on the FLAC format.
            registerFormat (new juce::WavAudioFormat(), true);
            registerFormat (new juce::AiffAudioFormat(), false);
            registerFormat (makeFlacFormat().release(), false);
        }
    };

    /** One set for the whole program, built on first use; only read after that, from any thread. */
    juce::AudioFormatManager& formats()
    {
        // The language makes this initialisation happen once, even when several threads arrive
        // together.
        static RendererFormats manager;
        return manager;
    }

    juce::String quotedName (const juce::File& file)
    {
        return "\"" + file.getFullPathName() + "\"";
    }

    juce::String bitDepthList (const juce::Array<int>& depths)
    {
        juce::StringArray texts;
        for (auto depth : depths)
            if (depth >= 16)   // 8-bit files are no use for a chorus render
                texts.add (juce::String (depth));

        // The last entry is set apart for the "or": 8, 16, 24, 32 reads "16, 24 or 32", and a
        // single depth stands alone.
        const auto last = texts[texts.size() - 1];
        texts.remove (texts.size() - 1);
        return texts.isEmpty() ? last : texts.joinIntoString (", ") + " or " + last;
    }

    /** A rate as a person writes it: 44100, 100000000, 22050.5. */
    juce::String hertzText (double rate)
    {
        // The limit keeps the cast within the range of a 64-bit integer. Infinity and not-a-number
        // fail this test and are printed as they are.
        if (std::abs (rate) < 1.0e15 && rate == std::floor (rate))
            return juce::String ((juce::int64) rate);

        return juce::String (rate);
    }

    /** The frames an uncompressed file (WAV, AIFF) holds: at most what its bytes after the start of
        the samples can hold. A program writing to a pipe cannot go back to fill in the length and
        leaves a placeholder (hours at 48 kHz), and a file cut short claims what it lost; read at
        their word, the missing frames come as silence. JUCE's memory-mapped view of such a file
        knows where its samples start and maps only the bytes there are (address space; nothing is
        read). The view starts before the first frame, at the file's first byte, so it exists even
        when no sample byte follows the header. -1 for a compressed file or one that cannot be mapped. */
    juce::int64 framesTheFileHolds (const juce::File& file, const juce::AudioFormatReader& reader)
    {
        for (int i = 0; i < formats().getNumKnownFormats(); ++i)
        {
            auto* format = formats().getKnownFormat (i);
            if (format->getFormatName() != reader.getFormatName())
                continue;

            const std::unique_ptr<juce::MemoryMappedAudioFormatReader> view (format->createMemoryMappedReader (file));
            if (view == nullptr || ! view->mapSectionOfFile ({ -file.getSize(), view->lengthInSamples }))
                return -1;

            return juce::jmax ((juce::int64) 0, view->getMappedSection().getEnd());
        }

        return -1;
    }

    /** "WAV", "AIFF" or "FLAC", as users call them. */
    juce::String shortName (const juce::AudioFormat& format)
    {
        return format.getFormatName().upToFirstOccurrenceOf (" ", false, false);
    }
}

juce::StringArray writableExtensions()
{
    return { ".wav", ".aif", ".aiff", ".flac" };
}

bool isWritableName (const juce::File& file)
{
    // Lower-cased first, so that a name ending in .WAV counts as well.
    return writableExtensions().contains (file.getFileExtension().toLowerCase());
}

int defaultBitDepth (const juce::File& file)
{
    // Any name other than .wav gets 24, even one with an unknown extension; checkBitDepth is what
    // refuses those.
    return file.hasFileExtension (".wav") ? 32 : 24;
}

juce::String checkBitDepth (const juce::File& file, int bitDepth)
{
    // An empty result means the depth can be written; otherwise the text says what is wrong.
    auto* format = formats().findFormatForFileExtension (file.getFileExtension());
    if (format == nullptr)
        return "cannot write " + quotedName (file) + ": the name must end in " + writableExtensions().joinIntoString (", ");

    const auto depths = format->getPossibleBitDepths();
    // The lower limit is tested separately because a format may list 8 bits, which bitDepthList
    // leaves out of the message too.
    if (bitDepth < 16 || ! depths.contains (bitDepth))
        return shortName (*format) + " files hold " + bitDepthList (depths) + " bits, not " + juce::String (bitDepth);

    return {};
}

std::unique_ptr<juce::AudioFormatReader> openForReading (const juce::File& file, juce::String& error)
{
    if (file.isDirectory())
    {
        error = "cannot read " + quotedName (file) + ": it is a folder";
        return {};
    }

    if (! file.existsAsFile())
    {
        error = "cannot read " + quotedName (file) + ": no such file";
        return {};
    }

    std::unique_ptr<juce::AudioFormatReader> reader (formats().createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read " + quotedName (file) + ": not a WAV, AIFF or FLAC file";
        return {};
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = quotedName (file) + " has " + juce::String (reader->numChannels) + " channels; mono and stereo files can be rendered";
        return {};
    }

    if (! (reader->sampleRate >= lowestSampleRate && reader->sampleRate <= highestSampleRate))
    {
        error = quotedName (file) + " has a sample rate of " + hertzText (reader->sampleRate) + " Hz; files of "
              + hertzText (lowestSampleRate) + " to " + hertzText (highestSampleRate) + " Hz can be rendered";
        return {};
    }

    // Every read, whole or piece by piece, goes through here.
    const auto held = framesTheFileHolds (file, *reader);
    if (held >= 0 && held < reader->lengthInSamples)
        reader = std::make_unique<juce::AudioSubsectionReader> (reader.release(), 0, held, true);

    return reader;
}

bool read (const juce::File& file, Audio& audio, juce::String& error)
{
    const auto reader = openForReading (file, error);
    if (reader == nullptr)
        return false;

    // Buffers count samples in an int, so this must come before the cast below. At 48000 Hz the
    // limit is about 12.4 hours.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        error = quotedName (file) + " is too long to read whole";
        return false;
    }

    // A negative length from the reader is treated as an empty file.
    const auto length = (int) juce::jmax ((juce::int64) 0, reader->lengthInSamples);
    audio.sampleRate = reader->sampleRate;
    audio.samples.setSize ((int) reader->numChannels, length);

    // The buffer has already been resized by now, so after a failure its contents are not to be
    // used.
    if (! reader->read (&audio.samples, 0, length, 0, true, true))
    {
        error = "cannot read " + quotedName (file) + ": the audio data is damaged";
        return false;
    }

    return true;
}

bool write (const juce::File& file, double sampleRate, int numChannels, int bitDepth,
            const Producer& produce, juce::String& error)
{
    auto* format = formats().findFormatForFileExtension (file.getFileExtension());
    // Zero or a negative depth asks for the default of the file's type.
    const int bits = bitDepth > 0 ? bitDepth : defaultBitDepth (file);

    if (format == nullptr || checkBitDepth (file, bits).isNotEmpty())
    {
        // For an unknown extension checkBitDepth already begins with "cannot write"; the prefix is
        // added only to its message about depths.
        error = format == nullptr ? checkBitDepth (file, bits) : "cannot write " + quotedName (file) + ": " + checkBitDepth (file, bits);
        return false;
    }

    // Parallel jobs of a batch write into the same new folder: one that finds the folder made by another
    // job between its check and its own attempt has its folder all the same.
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed() && ! folder.isDirectory())
    {
        error = "cannot write " + quotedName (file) + ": its folder cannot be created";
        return false;
    }

    const auto diskFailure = "cannot write " + quotedName (file) + ": the file cannot be created or the disk is full";
    // Set inside the function below when it knows the reason. If it stays empty and the write
    // still fails, the cause was the file itself, and diskFailure is reported.
    juce::String failure;
    const bool written = replaceFileAtomically (file, [&] (juce::OutputStream& out)
    {
        // The writer owns the stream it is given, but only once it exists.
        auto stream = std::make_unique<BorrowedOutputStream> (out);
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), sampleRate,
                                                                                  (unsigned int) numChannels, bits, {}, 0));
        // From here the writer deletes the adapter; keeping it in the unique_ptr as well would
        // delete it twice. Without a writer, the unique_ptr still cleans it up.
        if (writer != nullptr)
            stream.release();

        if (writer == nullptr)
        {
            failure = "cannot write " + quotedName (file) + ": " + shortName (*format) + " cannot hold " + juce::String (numChannels)
                    + " channels at " + juce::String (sampleRate) + " Hz with " + juce::String (bits) + " bits";
            return false;
        }

        // The caller's function writes all the samples and returns an empty text on success, or
        // the message to show.
        failure = produce (*writer);
        if (failure.isNotEmpty())
            return false;

        writer.reset();   // completes the header
        return true;
    });

    if (! written)
        error = failure.isNotEmpty() ? failure : diskFailure;

    return written;
}

bool write (const juce::File& file, const Audio& audio, int bitDepth, juce::String& error)
{
    // The buffer is captured by reference, which is enough because the function runs before this
    // call returns.
    return write (file, audio.sampleRate, audio.samples.getNumChannels(), bitDepth, [&] (juce::AudioFormatWriter& writer)
    {
        return writer.writeFromAudioSampleBuffer (audio.samples, 0, audio.samples.getNumSamples())
                   ? juce::String() : "cannot write " + quotedName (file) + ": the file cannot be created or the disk is full";
    }, error);
}
}
