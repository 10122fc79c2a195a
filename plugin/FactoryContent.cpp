#include "FactoryContent.h"

#include "PresetPaths.h"

namespace FactoryContent
{
namespace
{
    constexpr const char* packageName = "vireldo-tz7351";

    /** Pairs every preset of the source tree with its place in the preset folder, then the manual. */
    template <typename Step>
    Report forEachFile (const Source& source, const Destination& destination, UserFileInstaller& installer, Step&& step)
    {
        Report report;
        const auto record = [&report] (UserFileInstaller::Outcome outcome, const juce::File& target)
        {
            switch (outcome)
            {
                case UserFileInstaller::Outcome::installed:
                case UserFileInstaller::Outcome::removed:   report.changed.add (target.getFullPathName()); break;
                case UserFileInstaller::Outcome::kept:      report.kept.add (target.getFullPathName()); break;
                case UserFileInstaller::Outcome::failed:    report.failed.add (target.getFullPathName()); break;
                case UserFileInstaller::Outcome::unchanged: ++report.unchanged; break;
            }
        };

        auto presets = source.presetTree.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, PresetPaths::filePattern);
        presets.sort();

        for (const auto& preset : presets)
        {
            const auto target = destination.presetFolder.getChildFile (preset.getRelativePathFrom (source.presetTree));
            record (step (preset, target, destination.presetFolder), target);
        }

        if (source.manual.existsAsFile())
            record (step (source.manual, destination.manualFile, destination.manualFile.getParentDirectory().getParentDirectory()),
                    destination.manualFile);

        if (! installer.save())
            report.failed.add (installer.getManifest().getFullPathName());

        return report;
    }
}

Destination userFolders()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return { PresetPaths::defaultFolder(),
             documents.getChildFile (PresetPaths::toNative (PresetPaths::manualFolderBelowDocuments))
                      .getChildFile (PresetPaths::manualFileName) };
}

Report install (const Source& source, const Destination& destination, UserFileInstaller& installer)
{
    return forEachFile (source, destination, installer, [&installer] (const juce::File& from, const juce::File& to, const juce::File&)
    {
        return installer.install (from, to);
    });
}

Report remove (const Source& source, const Destination& destination, UserFileInstaller& installer)
{
    return forEachFile (source, destination, installer, [&installer] (const juce::File&, const juce::File& to, const juce::File& stopFolder)
    {
        return installer.remove (to, stopFolder);
    });
}

juce::Array<Source> sharedDataSources()
{
    juce::Array<Source> sources;

   #if JUCE_LINUX || JUCE_BSD
    const auto variable = [] (const char* name, const juce::String& fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        return value.isNotEmpty() ? value : fallback;
    };

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::StringArray folders;
    folders.add (variable ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName()));
    folders.addTokens (variable ("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ":", {});

    for (const auto& folder : folders)
    {
        if (! juce::File::isAbsolutePath (folder))   // relative entries are invalid and ignored
            continue;

        const juce::File data (folder);
        const Source source { data.getChildFile (packageName).getChildFile ("presets"),
                              data.getChildFile ("doc").getChildFile (packageName).getChildFile (PresetPaths::manualFileName) };

        if (source.presetTree.isDirectory())
            sources.add (source);
    }
   #endif

    return sources;
}

void installFromSharedData()
{
    const auto sources = sharedDataSources();
    if (sources.isEmpty())
        return;

    UserFileInstaller installer;
    install (sources.getReference (0), userFolders(), installer);
}
}
