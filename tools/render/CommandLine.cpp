#include "CommandLine.h"

#include "AudioFiles.h"

#include "plugin/PatchDocument.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PresetStorage.h"
#include "dsp/TempoSync.h"

#include <cmath>
#include <set>

namespace CommandLine
{
namespace
{
    using Action = Parsed::Action;

    Parsed failure (const juce::String& message, int exitCode = badUsage)
    {
        Parsed parsed;
        parsed.action = Action::fail;
        parsed.error = message;
        parsed.exitCode = exitCode;
        return parsed;
    }

    juce::String quoted (const juce::String& text)   { return "\"" + text + "\""; }

    bool parseWholeNumber (const juce::String& text, int low, int high, int& number)
    {
        double value = 0.0;
        if (! UserUnits::parseNumber (text, value) || value != std::floor (value) || value < low || value > high)
            return false;

        number = (int) value;
        return true;
    }

    /** Reads a preset file into the settings through the product's own preset reader. */
    juce::String readPreset (const juce::File& file, RenderSettings& settings, juce::StringArray& warnings)
    {
        juce::MemoryBlock content;
        if (! file.existsAsFile() || file.getSize() > (juce::int64) PatchDocument::maxTextBytes
            || ! file.loadFileAsData (content))
            return "cannot read the preset " + quoted (file.getFullPathName());

        VireldoTZ7351AudioProcessor processor;
        const int result = PresetStorage::applyPresetText (processor, content.getData(), content.getSize());

        if (result == PatchResult::otherProduct)
            return quoted (file.getFullPathName()) + " is a preset of another product";

        if (result != PatchResult::presetLoaded && result != PatchResult::newerVersion)
            return quoted (file.getFullPathName()) + " is not a " JucePlugin_Name " preset";

        if (result == PatchResult::newerVersion)
            warnings.add (quoted (file.getFullPathName()) + " was made with a newer version; settings it has that this version lacks are left out");

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        for (int i = 0; i < ParameterTable::count; ++i)
            settings.values[(size_t) i] = processor.getParameter (i);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        return {};
    }

    /** The output of each input: the named file for one input, or the input's name with the
        format's extension inside the output folder. */
    juce::String planOutputs (const juce::Array<juce::File>& inputs, const juce::File& output, bool outputIsFolder,
                              const juce::String& folderExtension, bool force, std::vector<Task>& tasks)
    {
        std::set<juce::String> outputNames;

        for (const auto& input : inputs)
        {
            const auto target = outputIsFolder ? output.getChildFile (input.getFileNameWithoutExtension() + folderExtension)
                                               : output;

            if (target == input)
                return quoted (target.getFullPathName()) + " would replace its own input";

            if (! outputNames.insert (target.getFullPathName()).second)
                return "two inputs would both be rendered to " + quoted (target.getFullPathName()) + "; rename one of them";

            if (target.isDirectory())
                return "cannot write " + quoted (target.getFullPathName()) + ": it is a folder";

            if (target.existsAsFile() && ! force)
                return quoted (target.getFullPathName()) + " exists; add --force to replace it";

            tasks.push_back ({ input, target });
        }

        return {};
    }
}

Parsed parse (const juce::StringArray& args, const juce::File& workingDirectory)
{
    Parsed parsed;
    auto& request = parsed.request;

    juce::Array<juce::File> inputs;
    juce::String outputText, formatText;
    juce::File presetFile;
    std::vector<std::pair<juce::String, juce::String>> settingArgs;   // applied after the preset
    bool effectOff = false, optionsEnded = false;

    for (int i = 0; i < args.size(); ++i)
    {
        auto arg = args[i];

        if (optionsEnded || ! arg.startsWith ("-") || arg == "-")
        {
            inputs.add (workingDirectory.getChildFile (arg));
            continue;
        }

        if (arg == "--")
        {
            optionsEnded = true;
            continue;
        }

        // "--name=value" is the same as "--name value".
        juce::String inlineValue;
        const bool hasInlineValue = arg.startsWith ("--") && arg.containsChar ('=');
        if (hasInlineValue)
        {
            inlineValue = arg.fromFirstOccurrenceOf ("=", false, false);
            arg = arg.upToFirstOccurrenceOf ("=", false, false);
        }

        const auto takeValue = [&] (juce::String& value) -> bool
        {
            if (hasInlineValue)
            {
                value = inlineValue;
                return true;
            }

            if (i + 1 >= args.size())
                return false;

            value = args[++i];
            return true;
        };

        const auto isFlag = [&] (std::initializer_list<const char*> names)
        {
            for (auto* name : names)
                if (arg == name)
                    return true;

            return false;
        };

        if (isFlag ({ "-h", "--help" }))       { parsed.action = Action::showHelp; return parsed; }
        if (isFlag ({ "--version" }))          { parsed.action = Action::showVersion; return parsed; }

        if (isFlag ({ "--off", "--force", "--quiet", "-q" }))
        {
            if (hasInlineValue)
                return failure (arg + " takes no value");

            if (arg == "--off")         effectOff = true;
            else if (arg == "--force")  request.force = true;
            else                        request.quiet = true;

            continue;
        }

        const auto name = arg.substring (2);
        const bool known = isFlag ({ "-o", "--output", "--preset", "--channels", "--bits", "--format", "--jobs" })
                        || (arg.startsWith ("--") && UserUnits::settingNames().contains (name));

        if (! known)
            return failure ("unknown option " + quoted (arg) + " (see --help)");

        juce::String value;
        if (! takeValue (value))
            return failure (arg + " needs a value (see --help)");

        if (isFlag ({ "-o", "--output" }))
            outputText = value;
        else if (arg == "--preset")
            presetFile = workingDirectory.getChildFile (value);
        else if (arg == "--format")
            formatText = value.trim().toLowerCase();
        else if (arg == "--channels")
        {
            if (! parseWholeNumber (value, 1, 2, request.outputChannels))
                return failure ("--channels " + quoted (value) + " is not 1 or 2");
        }
        else if (arg == "--bits")
        {
            if (value != "16" && value != "24" && value != "32")
                return failure ("--bits " + quoted (value) + " is not 16, 24 or 32");

            request.bitDepth = value.getIntValue();
        }
        else if (arg == "--jobs")
        {
            if (! parseWholeNumber (value, 1, 256, request.jobs))
                return failure ("--jobs " + quoted (value) + " is outside 1 to 256");
        }
        else
        {
            // Checked now, so a bad value is reported before any file is read.
            RenderSettings scratch;
            const auto error = UserUnits::apply (scratch, name, value);
            if (error.isNotEmpty())
                return failure (error);

            settingArgs.emplace_back (name, value);
        }
    }

    bool rateGiven = false, syncGiven = false;
    for (const auto& [name, value] : settingArgs)
    {
        rateGiven = rateGiven || name == "rate-hz";
        syncGiven = syncGiven || name == "sync";
    }

    if (rateGiven && syncGiven)
        return failure ("--rate-hz (a free rate) and --sync (a rate locked to the tempo) exclude each other");

    if (inputs.isEmpty())
        return failure ("no input files (see --help)");

    if (outputText.isEmpty())
        return failure ("no output given: add -o FILE for one input, or -o FOLDER");

    // The settings: the defaults, then the preset, then the options.
    if (presetFile != juce::File())
    {
        const auto error = readPreset (presetFile, request.settings, parsed.warnings);
        if (error.isNotEmpty())
            return failure (error, renderFailed);
    }

    for (const auto& [name, value] : settingArgs)
        UserUnits::apply (request.settings, name, value);

    if (effectOff)
        request.settings.values[ParameterTable::onBypass] = 0.0f;

    // Where the results go.
    const auto output = workingDirectory.getChildFile (outputText);
    const bool outputIsFolder = inputs.size() > 1 || output.isDirectory()
                             || outputText.endsWithChar ('/') || outputText.endsWithChar ('\\');

    juce::String folderExtension = ".wav";
    if (formatText.isNotEmpty())
    {
        if (! outputIsFolder)
            return failure ("--format is for an output folder; for one file, name it with the extension (.wav, .aiff, .flac)");

        if (formatText == "aif")
            formatText = "aiff";

        folderExtension = "." + formatText;
        if (! AudioFiles::isWritableName (juce::File ("/x" + folderExtension)))
            return failure ("--format " + quoted (formatText) + " is not wav, aiff or flac");
    }

    const auto sampleOutput = outputIsFolder ? output.getChildFile ("x" + folderExtension) : output;
    if (! outputIsFolder && ! AudioFiles::isWritableName (output))
        return failure ("cannot write " + quoted (output.getFullPathName()) + ": the name must end in .wav, .aif, .aiff or .flac");

    if (request.bitDepth != 0)
    {
        const auto error = AudioFiles::checkBitDepth (sampleOutput, request.bitDepth);
        if (error.isNotEmpty())
            return failure (error);
    }

    for (const auto& input : inputs)
        if (! input.existsAsFile())
            return failure ("cannot read " + quoted (input.getFullPathName()) + (input.isDirectory() ? ": it is a folder" : ": no such file"),
                            renderFailed);

    const auto error = planOutputs (inputs, output, outputIsFolder, folderExtension, request.force, request.tasks);
    if (error.isNotEmpty())
        return failure (error, renderFailed);

    parsed.action = Action::render;
    return parsed;
}

juce::String helpText()
{
    juce::String text;
    text << "tz7351-render " JucePlugin_VersionString " - renders audio files through " JucePlugin_Name ", the "
         << JucePlugin_Manufacturer " stereo chorus\n"
         << "\n"
         << "usage: tz7351-render [options] INPUT... -o OUTPUT\n"
         << "\n"
         << "  INPUT            WAV, AIFF or FLAC files, mono or stereo, at 8 kHz to 768 kHz\n"
         << "  -o, --output     a file for one input (its extension picks the format: .wav .aif .aiff .flac),\n"
         << "                   or a folder (created if missing) for one or more inputs\n"
         << "\n"
         << "Sound (as in the plug-in window; what is not given keeps the plug-in's default or the preset's value):\n"
         << "  --preset FILE    start from a preset file (.tzpr)\n"
         << "  --type 1|2|3     chorus model: 1 Ensemble, 2 Dimension, 3 Tribunal (default 1)\n"
         << "  --rate-hz HZ     free LFO rate, 0.01 to 20 Hz (default 0.35); switches tempo sync off\n"
         << "  --sync NOTE      LFO locked to the tempo, one cycle per note value; switches tempo sync on.\n"
         << "                   NOTE is one of: " << UserUnits::allNoteTexts() << "\n"
         << "  --bpm BPM        tempo for --sync, 1 to 999 beats per minute (default 120)\n"
         << "  --depth 0..10    delay sweep depth, as on the knob (default 2)\n"
         << "  --mix 0..10      0 dry only, 5 equal, 10 wet only (default 5)\n"
         << "  --level 0..10    output level, 5 is unity gain (default 5)\n"
         << "  --stereo on|off  stereo spread (default off)\n"
         << "  --off            the footswitch off: the input passes unprocessed\n"
         << "  --set NAME=V     any parameter by its host name, normalised 0 to 1 (e.g. --set depth=0.45)\n"
         << "\n"
         << "Output:\n"
         << "  --channels 1|2   output channels; a mono input may become stereo (default: as the input)\n"
         << "  --bits 16|24|32  sample format: WAV 16, 24 or 32 (float, the default); AIFF and FLAC 16 or 24 (default 24)\n"
         << "  --format wav|aiff|flac   format of the files written into an output folder (default wav)\n"
         << "  --force          replace output files that exist\n"
         << "\n"
         << "Running:\n"
         << "  --jobs N         files rendered at once (default: one per processor core)\n"
         << "  -q, --quiet      no progress bar (it is shown only on a terminal anyway)\n"
         << "  -h, --help       this text;  --version  the version\n"
         << "\n"
         << "Every file is written to a temporary file first and appears under its name only when complete.\n"
         << "Exit status: 0 all files rendered, 1 a file could not be read or written, 2 a wrong option or value,\n"
         << "128 + the signal's number when a signal stopped it (130 for Ctrl-C: nothing half-written is left).\n"
         << "\n"
         << "Examples:\n"
         << "  tz7351-render guitar.wav -o guitar-chorus.wav --type 1 --depth 4 --mix 5\n"
         << "  tz7351-render pad.flac -o pad-wide.flac --type 2 --stereo on --channels 2\n"
         << "  tz7351-render --preset \"Slow Synced Swirl.tzpr\" --bpm 96 takes/*.wav -o rendered/\n";
    return text;
}
}
