/*
 * Turns a path or an LV2 URI into a plug-in instance with its buses set, then changes its
 * parameters, runs audio through it, and compares, writes or reads recordings. The instance that
 * load returns carries the state from call to call; nothing is kept here. To render with new
 * settings, call setParameters, then settle, then render, since a value that was only set may not
 * have reached the plug-in's processing yet. Parameter values pass through toHostValue and
 * fromHostValue, so callers can use one normalised scale whatever the format.
 */
#include "HostSession.h"
#include "Vst2Plugin.h"

#include "plugin/ControlPorts.h"
#include "plugin/ParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace HostSession
{
namespace
{
    // The manager takes ownership of both format objects, so they live exactly as long as it does.
    void addFormats (juce::AudioPluginFormatManager& manager)
    {
        manager.addFormat (new juce::VST3PluginFormat());
        manager.addFormat (new juce::LV2PluginFormat());
    }

    // Whatever does not end in .vst3 counts as LV2, which covers both a bundle folder and a bare
    // URI. The pointer belongs to the manager and must not outlive it.
    juce::AudioPluginFormat* formatFor (juce::AudioPluginFormatManager& manager, const juce::String& fileOrUri)
    {
        const auto wanted = fileOrUri.endsWithIgnoreCase (".vst3") ? "VST3" : "LV2";

        for (auto* format : manager.getFormats())
            if (format->getName() == wanted)
                return format;

        return nullptr;
    }

    // One bus each way, with the usual speaker set for the count: 1 gives mono, 2 gives stereo.
    juce::AudioProcessor::BusesLayout layoutFor (int numInputs, int numOutputs)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
        return layout;
    }
}

namespace
{
    // Takes the instance over and hands it back only if it accepts the channel counts. On a
    // refusal it is destroyed here and the caller gets null.
    std::unique_ptr<juce::AudioPluginInstance> withLayout (std::unique_ptr<juce::AudioPluginInstance> instance,
                                                           const LoadOptions& options, juce::String& errorMessage)
    {
        if (! instance->setBusesLayout (layoutFor (options.numInputs, options.numOutputs)))
        {
            errorMessage = "the plug-in refuses " + juce::String (options.numInputs) + " in / "
                         + juce::String (options.numOutputs) + " out";
            return {};
        }

        // This only stores the rate and block size in the instance. It is not prepared for playing
        // until settle or render does so.
        instance->setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
        return instance;
    }

    /** JUCE's Windows VST3 hosting opens the module inside a bundle folder, not the folder. */
    juce::String vst3ModuleOf (const juce::String& path)
    {
       #if JUCE_WINDOWS
        // The module inside carries the bundle's own file name: Foo.vst3 becomes
        // Foo.vst3/Contents/x86_64-win/Foo.vst3. A .vst3 that is a plain file, or a folder without
        // that module, keeps its path as given.
        const juce::File bundle (path);
        const auto module = bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
        if (bundle.isDirectory() && module.existsAsFile())
            return module.getFullPathName();
       #endif
        return path;
    }
}

std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& fileOrUri, const LoadOptions& options,
                                                 juce::String& errorMessage)
{
    // VST2 has to be tried first, because formatFor would take such a library for an LV2.
    if (Vst2Plugin::isVst2File (fileOrUri))
    {
        auto instance = Vst2Plugin::open (juce::File (fileOrUri), errorMessage);
        return instance != nullptr ? withLayout (std::move (instance), options, errorMessage) : nullptr;
    }

    // The manager and its formats last only for this call, so the format pointer below must not be
    // stored.
    juce::AudioPluginFormatManager manager;
    addFormats (manager);

    auto* format = formatFor (manager, fileOrUri);
    if (format == nullptr)
    {
        errorMessage = "no hosting format for " + fileOrUri;
        return {};
    }

    juce::String identifier = format->getName() == "VST3" ? vst3ModuleOf (fileOrUri) : fileOrUri;

    if (format->getName() == "LV2")
    {
        // An LV2 plug-in is found by URI once its folder has been scanned.
        auto folder = options.lv2SearchFolder;
        // A bundle path does not tell the plug-in's URI. The folder around the bundle is scanned
        // instead (/x/Foo.lv2 scans /x), and the empty identifier makes the loop below pick the
        // URI from what the scan found.
        if (fileOrUri.endsWithIgnoreCase (".lv2"))
        {
            folder = juce::File (fileOrUri).getParentDirectory().getFullPathName();
            identifier = {};
        }

        // The scan is needed for a plain URI too, although its result is read only when a bundle
        // path was given.
        const auto found = format->searchPathsForPlugins (juce::FileSearchPath (folder), true, false);
        if (identifier.isEmpty())
        {
            // A URI is chosen if its plug-in's name equals the bundle's name without the
            // extension, with case counting, or if the scan found nothing else. When several
            // match, the last one wins; when none does, the identifier stays empty.
            for (const auto& uri : found)
            {
                juce::OwnedArray<juce::PluginDescription> types;
                format->findAllTypesForFile (types, uri);
                for (auto* type : types)
                    if (juce::File (fileOrUri).getFileNameWithoutExtension() == type->name || found.size() == 1)
                        identifier = uri;
            }
        }
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, identifier);

    if (types.isEmpty())
    {
        errorMessage = "no plug-in found in " + fileOrUri;
        return {};
    }

    // If the file offers several plug-ins, the first is created. On failure createPluginInstance
    // fills in the message.
    auto instance = manager.createPluginInstance (*types[0], options.sampleRate, options.blockSize, errorMessage);
    return instance != nullptr ? withLayout (std::move (instance), options, errorMessage) : nullptr;
}

juce::Array<std::pair<int, int>> supportedChannelConfigurations (juce::AudioPluginInstance& plugin)
{
    juce::Array<std::pair<int, int>> supported;

    // This only asks the plug-in and leaves its current layout alone. The accepted pairs keep the
    // order in which they are tried.
    for (auto [ins, outs] : { std::pair (2, 2), std::pair (1, 2), std::pair (1, 1), std::pair (2, 1) })
        if (plugin.checkBusesLayoutSupported (layoutFor (ins, outs)))
            supported.add ({ ins, outs });

    return supported;
}

juce::String describe (juce::AudioPluginInstance& plugin)
{
    const auto description = plugin.getPluginDescription();
    juce::String text;
    text << "name: " << description.name << "\n"
         << "format: " << description.pluginFormatName << "\n"
         << "maker: " << description.manufacturerName << "\n"
         << "version: " << description.version << "\n"
         << "category: " << description.category << "\n"
         << "instrument: " << (description.isInstrument ? "yes" : "no") << "\n"
         << "accepts midi: " << (plugin.acceptsMidi() ? "yes" : "no") << "\n"
         << "latency: " << plugin.getLatencySamples() << "\n"
         << "tail: " << plugin.getTailLengthSeconds() << "\n";

    text << "channel configurations:";
    for (auto [ins, outs] : supportedChannelConfigurations (plugin))
        text << " (" << ins << ", " << outs << ")";
    text << "\n";

    text << "parameters: " << plugin.getParameters().size() << "\n";
    // The number shown is the normalised value, so it can be given back to setParameters as it
    // stands. The length limit of 64 is the one findParameter uses, which keeps a printed name
    // findable even when it was cut.
    for (auto* parameter : plugin.getParameters())
        text << "  " << parameter->getName (64) << " = " << fromHostValue (plugin, *parameter, parameter->getValue())
             << " \"" << parameter->getCurrentValueAsText() << "\"\n";

    text << "programs: " << plugin.getNumPrograms() << "\n";
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        text << "  " << i << ": " << plugin.getProgramName (i) << "\n";

    return text;
}

namespace
{
    /** An LV2 control port's symbol (JUCE's hosting names the parameter "sym:<symbol>"), or empty. */
    juce::String portSymbolOf (const juce::AudioProcessorParameter& parameter)
    {
        // Only hosted parameters have an ID, hence the cast. "sym:depth" gives "depth"; an ID
        // without the prefix gives an empty string.
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String();
        return id.startsWith ("sym:") ? id.fromFirstOccurrenceOf ("sym:", false, false) : juce::String();
    }

    /** The product's parameter index of an LV2 control port, or -1 (another format, another port). */
    int productPortIndex (juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter)
    {
        // A result of -1 makes toHostValue and fromHostValue pass the value through unchanged.
        if (plugin.getPluginDescription().pluginFormatName != "LV2")
            return -1;

        const auto symbol = portSymbolOf (parameter);
        return symbol.isEmpty() ? -1 : ParameterTable::indexOf (symbol);
    }
}

// The first match in the plug-in's own order wins, and the pointer stays the plug-in's. An empty
// name is kept from the symbol test because portSymbolOf is empty for parameters without a symbol,
// and the two would match.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name || (name.isNotEmpty() && portSymbolOf (*parameter) == name))
            return parameter;

    return nullptr;
}

// The curve comes first, then the linear scaling. If a port runs from 1 to 11 and toPort gives 3,
// the host value is (3 - 1) / 10 = 0.2. The port's maximum must differ from its minimum, as their
// distance is the divisor.
float toHostValue (juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter, float normalised)
{
    const int index = productPortIndex (plugin, parameter);
    if (index < 0)
        return normalised;

    const auto& port = ControlPorts::describe (index);
    return (ControlPorts::toPort (index, normalised) - port.minimum) / (port.maximum - port.minimum);
}

// Undoes toHostValue in reverse order: 0.2 on a port from 1 to 11 becomes 1 + 0.2 * 10 = 3, and
// fromPort takes the curve off again.
float fromHostValue (juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter, float hostValue)
{
    const int index = productPortIndex (plugin, parameter);
    if (index < 0)
        return hostValue;

    const auto& port = ControlPorts::describe (index);
    return ControlPorts::fromPort (index, port.minimum + hostValue * (port.maximum - port.minimum));
}

// An unknown name does not stop the others from being set. Values are not clamped here.
juce::StringArray setParameters (juce::AudioPluginInstance& plugin, const std::map<juce::String, float>& values)
{
    juce::StringArray missing;

    for (const auto& [name, value] : values)
    {
        if (auto* parameter = findParameter (plugin, name))
            parameter->setValue (toHostValue (plugin, *parameter, value));
        else
            missing.add (name);
    }

    return missing;
}

void settle (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    // Formats deliver parameter changes with the next processed block, and a model change completes
    // on the message thread after a short delay. One silent block and a moment of message loop later
    // the settings are in place, and the next prepare starts from them with nothing ramping.
    // JUCE's LV2 hosting rebuilds the instance on prepare from a saved state whose control-port values
    // only a processed block brings up to date, so values set since the last block would be lost: they
    // are set again after the prepare, and the silent block hands them over.
    std::vector<float> values;
    // These are raw host values, so they can be written back below without conversion.
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());

    plugin.prepareToPlay (sampleRate, blockSize);

    // The parameters are fetched again by index after the prepare, and only values that it changed
    // are set. Should the list have become shorter, the index yields null and is skipped.
    for (size_t i = 0; i < values.size(); ++i)
        if (auto* parameter = plugin.getParameters()[(int) i]; parameter->getValue() != values[i])
            parameter->setValue (values[i]);

    // processBlock works in place, so the buffer needs room for the larger side: 1 in and 2 out
    // takes two channels.
    juce::AudioBuffer<float> silence (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    silence.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (silence, midi);
    plugin.releaseResources();
    // The dispatch loop may only be run from the message thread, so settle has to be called there.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
}

// The output is exactly as long as the input: a tail ringing past the end is cut off, and the
// plug-in's latency is not taken out. If the plug-in has inputs, the input buffer needs at least
// one channel.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                 double sampleRate, int blockSize)
{
    const int numIns = plugin.getTotalNumInputChannels();
    const int numOuts = plugin.getTotalNumOutputChannels();
    const int numChannels = juce::jmax (numIns, numOuts);
    const int length = input.getNumSamples();

    // The rate may differ from the one given to load, for example when it comes from a WAV file.
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> output (numOuts, length);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and 488. The
        // shrunken buffer reuses its memory.
        const int n = juce::jmin (blockSize, length - start);
        block.setSize (numChannels, n, false, false, true);
        // Channels beyond the inputs still hold the previous block's output, which the plug-in
        // would otherwise be handed again.
        block.clear();

        // If the input has too few channels, its last one is repeated, so a mono recording feeds
        // both sides of a stereo plug-in. Surplus input channels are not read.
        for (int channel = 0; channel < numIns; ++channel)
            block.copyFrom (channel, 0, input, juce::jmin (channel, input.getNumChannels() - 1), start, n);

        plugin.processBlock (block, midi);

        for (int channel = 0; channel < numOuts; ++channel)
            output.copyFrom (channel, start, block, channel, 0, n);
    }

    plugin.releaseResources();
    return output;
}

juce::AudioBuffer<float> makeDemoClip (double sampleRate, double seconds)
{
    const int length = (int) std::lround (sampleRate * seconds);
    juce::AudioBuffer<float> clip (2, length);
    clip.clear();

    // A plucked A-minor-seventh chord, each note a decaying sum of a few harmonics, notes spread
    // a little across the stereo field and struck one after another.
    const double notesHz[] { 110.0, 164.81, 196.0, 261.63, 329.63 };
    const double pans[]    { 0.5, 0.3, 0.7, 0.4, 0.6 };

    for (int note = 0; note < 5; ++note)
    {
        // Notes start 0.12 s apart, which is 5292 samples at 44100 Hz. In a clip too short for a
        // note, its inner loop does not run.
        const int onset = (int) (sampleRate * 0.12 * note);
        for (int i = onset; i < length; ++i)
        {
            const double t = (i - onset) / sampleRate;
            // The second factor lets the note rise from zero within a few milliseconds, so it
            // starts without a click; the first lets it fall to about 37 % in 0.45 s.
            const double envelope = std::exp (-2.2 * t) * (1.0 - std::exp (-400.0 * t));
            double sample = 0.0;
            for (int harmonic = 1; harmonic <= 6; ++harmonic)
                sample += std::sin (juce::MathConstants<double>::twoPi * notesHz[note] * harmonic * t) / (harmonic * harmonic);

            // The six harmonics add up to at most 1.49, so a note stays below 0.24. The pan
            // weights of the five notes sum to 2.5 on each side, which keeps the chord under 0.6
            // and clear of clipping.
            const auto value = (float) (0.16 * envelope * sample);
            clip.addSample (0, i, value * (float) (1.0 - pans[note]));
            clip.addSample (1, i, value * (float) pans[note]);
        }
    }

    return clip;
}

// The result says whether the two could be compared, not whether they are equal. Identical
// recordings give true with a difference of 0 at channel 0, sample 0. Among equal differences the
// first one found is reported.
bool compare (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, Difference& difference, juce::String& errorMessage)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
    {
        errorMessage = "different shapes: " + juce::String (a.getNumChannels()) + " x " + juce::String (a.getNumSamples())
                     + " and " + juce::String (b.getNumChannels()) + " x " + juce::String (b.getNumSamples());
        return false;
    }

    difference = {};
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto d = std::abs ((double) a.getSample (channel, i) - (double) b.getSample (channel, i));
            if (! (d <= difference.largest))   // a NaN on either side counts as the largest difference
            {
                // The NaN is stored as infinity so that the caller gets a value that can be
                // ordered. Nothing can exceed it, so the search ends there. Two equal infinities
                // land here as well, since their difference is NaN.
                difference = { std::isnan (d) ? HUGE_VAL : d, channel, i };
                if (std::isnan (d))
                    return true;
            }
        }
    }

    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& errorMessage)
{
    // An output stream on an existing file would continue at its end, so the old file has to go
    // first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
    {
        errorMessage = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    // The 32 bits make a floating-point WAV, so samples beyond 1.0 are kept. Until the writer
    // exists, the stream remains with its unique_ptr, which frees it if creation fails.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate,
                                                                          (unsigned int) audio.getNumChannels(),
                                                                          32, {}, 0));
    if (writer == nullptr)
    {
        errorMessage = "cannot create a WAV writer for " + file.getFullPathName();
        return false;
    }

    stream.release();   // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& errorMessage)
{
    juce::WavAudioFormat wav;
    // The stream is released to createReaderFor, and the true has it deleted if no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        errorMessage = "cannot read " + file.getFullPathName() + " as WAV";
        return false;
    }

    sampleRate = reader->sampleRate;
    // The caller's buffer takes on the file's channel count and length, and its former contents
    // are lost.
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    return reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
}
}
