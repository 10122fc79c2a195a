// vireldo-host: loads a built plug-in like a host does, reports what a host sees, and renders audio
// through it.
//
//   vireldo-host info   <plugin> [options]
//   vireldo-host render <plugin> --out <file.wav> [--in <file.wav> | --demo <seconds>] [options] [name=value ...]
//   vireldo-host editor <plugin> --out <file.png> [--settle <ms>] [options] [name=value ...]
//   vireldo-host edits  <plugin> --out <file.log> --until <file> [--timeout <s>] [options] [name=value ...]
//   vireldo-host compare <a.wav> <b.wav>
//
// "editor" opens the plug-in's window on the X display (for example under xvfb-run), lets it draw,
// writes what the screen shows inside it to a PNG file and prints its size (width x height).
// "edits" opens the window and logs every edit the host receives from it (begin, change and end of
// each gesture, one line each) while someone works it, until the --until file exists (at most
// --timeout seconds, 120 by default); it prints "ready WxH+X+Y" once the window is up.
//
// "compare" prints the largest difference between two WAV files of the same shape ("largest difference
// 1.2e-07 at channel 0, sample 1234").
//
// <plugin> is a .vst3 bundle, a VST2 library (.dll or .so), an .lv2 bundle folder, or an LV2 URI (with
// --lv2-folder).
// Options: --rate <Hz> (44100), --block <samples> (512), --channels <in>x<out> (2x2), --lv2-folder <dir>,
// --state-in <file> (a state the host saved, restored first), --state-out <file> (the host's state of the
// plug-in, saved after the name=value settings).
// name=value sets a parameter by the name the host shows (or an LV2 port's symbol), to the product's
// normalised value (0 .. 1; an LV2's control ports are converted from their own units).

#include "EditorWindow.h"
#include "HostSession.h"

#include <iostream>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "vireldo-host: " << message << std::endl;
        return 1;
    }

    int usage()
    {
        return fail ("usage: vireldo-host info|render|editor|edits <plugin> [--out f.wav|f.png|f.log] [--in f.wav | --demo seconds] "
                     "[--settle ms] [--until file] [--timeout s] [--rate Hz] [--block n] [--channels 2x2] [--lv2-folder dir] "
                     "[--state-in file] [--state-out file] [name=value ...]\n"
                     "       vireldo-host compare a.wav b.wav");
    }

    juce::File fileArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    int compareFiles (const juce::File& a, const juce::File& b)
    {
        juce::AudioBuffer<float> first, second;
        double rate = 0.0;
        juce::String error;
        HostSession::Difference difference;

        if (! HostSession::readWav (a, first, rate, error) || ! HostSession::readWav (b, second, rate, error)
            || ! HostSession::compare (first, second, difference, error))
            return fail (error);

        std::cout << "largest difference " << juce::String (difference.largest, 3, true) << " at channel "
                  << difference.channel << ", sample " << difference.sample << std::endl;
        return 0;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() == 3 && args[0] == "compare")
        return compareFiles (fileArgument (args[1]), fileArgument (args[2]));

    if (args.size() < 2 || (args[0] != "info" && args[0] != "render" && args[0] != "editor" && args[0] != "edits"))
        return usage();

    const auto command = args[0];
    const auto plugin = args[1];

    HostSession::LoadOptions options;
    juce::File inputFile, outputFile, stopFile, stateIn, stateOut;
    double demoSeconds = 4.0;
    int settleMs = 1500;
    double timeoutSeconds = 120.0;
    std::map<juce::String, float> parameters;

    for (int i = 2; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };

        if (arg == "--rate")             options.sampleRate = next().getDoubleValue();
        else if (arg == "--block")       options.blockSize = next().getIntValue();
        else if (arg == "--lv2-folder")  options.lv2SearchFolder = next();
        else if (arg == "--in")          inputFile = fileArgument (next());
        else if (arg == "--out")         outputFile = fileArgument (next());
        else if (arg == "--state-in")    stateIn = fileArgument (next());
        else if (arg == "--state-out")   stateOut = fileArgument (next());
        else if (arg == "--demo")        demoSeconds = next().getDoubleValue();
        else if (arg == "--settle")      settleMs = next().getIntValue();
        else if (arg == "--until")       stopFile = fileArgument (next());
        else if (arg == "--timeout")     timeoutSeconds = next().getDoubleValue();
        else if (arg == "--channels")
        {
            const auto value = next();
            options.numInputs = value.upToFirstOccurrenceOf ("x", false, false).getIntValue();
            options.numOutputs = value.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        }
        else if (arg.containsChar ('='))
            parameters[arg.upToFirstOccurrenceOf ("=", false, false)] = arg.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
        else
            return usage();
    }

    if (options.sampleRate <= 0.0 || options.blockSize <= 0)
        return fail ("rate and block size must be positive");

    juce::String error;
    auto instance = HostSession::load (plugin, options, error);
    if (instance == nullptr)
        return fail (error);

    if (stateIn != juce::File())
    {
        juce::MemoryBlock state;
        if (! stateIn.loadFileAsData (state))
            return fail ("cannot read " + stateIn.getFullPathName());
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }

    const auto missing = HostSession::setParameters (*instance, parameters);
    if (! missing.isEmpty())
        return fail ("unknown parameters: " + missing.joinIntoString (", "));

    if (command == "info")
    {
        if (stateOut != juce::File())
        {
            juce::MemoryBlock state;
            instance->getStateInformation (state);
            if (! stateOut.replaceWithData (state.getData(), state.getSize()))
                return fail ("cannot write " + stateOut.getFullPathName());
        }

        std::cout << HostSession::describe (*instance) << std::flush;
        return 0;
    }

    if (outputFile == juce::File())
        return fail (command + " needs --out <file>");

    if (command == "edits")
    {
        if (stopFile == juce::File())
            return fail ("edits needs --until <file>");

        if (! EditorWindow::logEdits (*instance, outputFile, stopFile, (int) (timeoutSeconds * 1000.0), error))
            return fail (error);

        return 0;
    }

    if (command == "editor")
    {
        juce::Rectangle<int> size;
        if (! EditorWindow::snapshot (*instance, outputFile, juce::jmax (0, settleMs), size, error))
            return fail (error);

        std::cout << size.getWidth() << "x" << size.getHeight() << " " << outputFile.getFullPathName() << std::endl;
        return 0;
    }

    juce::AudioBuffer<float> input;
    double inputRate = options.sampleRate;
    if (inputFile != juce::File())
    {
        if (! HostSession::readWav (inputFile, input, inputRate, error))
            return fail (error);
    }
    else
    {
        input = HostSession::makeDemoClip (options.sampleRate, demoSeconds);
    }

    HostSession::settle (*instance, inputRate, options.blockSize);

    const auto output = HostSession::render (*instance, input, inputRate, options.blockSize);
    if (! HostSession::writeWav (outputFile, output, inputRate, error))
        return fail (error);

    std::cout << outputFile.getFullPathName() << std::endl;
    return 0;
}
