// vireldo-presets: writes the factory presets, and tells where the plug-in keeps its files.
//
//   vireldo-presets write <factory.csv> [<preset folder>]   the presets into <preset folder>/Factory
//                                                          (default: the user's preset folder)
//   vireldo-presets table <factory.csv>                    the presets as a Markdown table (for the manual)
//   vireldo-presets lv2 <factory.csv> <bundle.lv2>         the presets into a built LV2 bundle
//                                                          (presets.ttl, entries in manifest.ttl)
//   vireldo-presets folders                                the preset and manual folders the plug-in
//                                                          uses, one "name<TAB>path" line each
//   vireldo-presets install <preset tree> [<manual.pdf>]   the factory presets (<preset tree>/Factory/...)
//                                                          and the manual into the user's folders; a file
//                                                          the user changed is kept
//   vireldo-presets remove <preset tree> [<manual.pdf>]    removes what install put there, unless changed

#include "FactoryPresets.h"

#include "plugin/FactoryContent.h"
#include "plugin/PresetPaths.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "vireldo-presets: " << message << std::endl;
        return 1;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (args.size() == 1 && args[0] == "folders")
    {
        // The same rule the plug-in follows: the documents folder as the framework reports it.
        const auto folders = FactoryContent::userFolders();
        std::cout << "presets\t" << folders.presetFolder.getFullPathName() << "\n"
                  << "manuals\t" << folders.manualFile.getParentDirectory().getFullPathName() << "\n";
        return 0;
    }

    if ((args.size() == 2 || args.size() == 3) && (args[0] == "install" || args[0] == "remove"))
    {
        const FactoryContent::Source source { cwd.getChildFile (args[1]), args.size() == 3 ? cwd.getChildFile (args[2]) : juce::File() };
        if (! source.presetTree.isDirectory())
            return fail ("no preset folder \"" + source.presetTree.getFullPathName() + "\"");

        UserFileInstaller installer;
        const bool installing = args[0] == "install";
        const auto report = installing ? FactoryContent::install (source, FactoryContent::userFolders(), installer)
                                       : FactoryContent::remove (source, FactoryContent::userFolders(), installer);

        for (const auto& file : report.changed)
            std::cout << (installing ? "installed\t" : "removed\t") << file << "\n";
        for (const auto& file : report.kept)
            std::cout << "kept\t" << file << "\n";
        for (const auto& file : report.failed)
            std::cerr << "vireldo-presets: cannot write \"" << file << "\"" << std::endl;

        return report.failed.isEmpty() ? 0 : 1;
    }

    if (args.size() == 2 && args[0] == "table")
    {
        std::vector<FactoryPresets::Preset> presets;
        juce::String error;

        if (! FactoryPresets::parseTable (cwd.getChildFile (args[1]).loadFileAsString(), presets, error))
            return fail (error);

        std::cout << FactoryPresets::markdownTable (presets);
        return 0;
    }

    if ((args.size() == 2 || args.size() == 3) && args[0] == "write")
    {
        const auto table = cwd.getChildFile (args[1]);
        const auto folder = args.size() == 3 ? cwd.getChildFile (args[2]) : PresetPaths::defaultFolder();

        std::vector<FactoryPresets::Preset> presets;
        juce::String error;

        if (! table.existsAsFile())
            return fail ("cannot read \"" + table.getFullPathName() + "\"");

        if (! FactoryPresets::parseTable (table.loadFileAsString(), presets, error)
            || ! FactoryPresets::writeAll (presets, folder, error))
            return fail (error);

        std::cout << presets.size() << " factory presets in " << folder.getChildFile (FactoryPresets::subFolder).getFullPathName() << "\n";
        return 0;
    }

    if (args.size() == 3 && args[0] == "lv2")
    {
        std::vector<FactoryPresets::Preset> presets;
        juce::String error;

        if (! FactoryPresets::parseTable (cwd.getChildFile (args[1]).loadFileAsString(), presets, error)
            || ! FactoryPresets::writeLv2Presets (presets, JucePlugin_LV2URI, cwd.getChildFile (args[2]), error))
            return fail (error);

        return 0;
    }

    return fail ("usage: vireldo-presets write <factory.csv> [<preset folder>] | table <factory.csv> | lv2 <factory.csv> <bundle.lv2> | folders"
                 " | install <preset tree> [<manual.pdf>] | remove <preset tree> [<manual.pdf>]");
}
