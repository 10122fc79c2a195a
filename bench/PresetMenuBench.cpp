// The preset menu on a large preset folder: 2,000 presets in 100 sub-folders of 20.
// - PresetMenuRebuild: reading the whole tree and building the menus, as every opening does.
// - PresetMenuSelectUnchanged: selecting by path when nothing on disk changed (the change check
//   alone, the common case of the editor's re-synchronisation).
// - PresetChangeToRefreshedName: one step with the arrow, as the editor does it: select, load
//   the preset, record its path, re-synchronise the menu three times, refresh the "*" mark.
// - PresetChangeRereadingEverything: the same step when every re-synchronisation reads the whole
//   tree again (what happens right after the folder changed), for comparison.
// The folder's time stamps are set an hour back, as for a folder nobody changed just now.
#include "gui/presets/OrvanePresetMenu.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
constexpr int numSubFolders = 100;
constexpr int presetsPerFolder = 20;

juce::String presetFileText (float depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orvanePatch version=\"1.0\">\n"
           "  <DeviceName>Vireldo TZ7351</DeviceName>\n"
           "  <Properties deviceProductID=\"audio.orvane.VireldoTZ7351\" deviceVersion=\"1.0.1\" presetVersion=\"1.0\">\n"
           "    <Value property=\"depth\" type=\"number\">" + juce::String (depth, 5) + "</Value>\n"
           "  </Properties>\n</orvanePatch>\n";
}

/** The large preset folder, made once per run in the temporary folder and removed at exit. */
struct LargePresetFolder
{
    LargePresetFolder()
    {
        folder.createDirectory();

        for (int f = 0; f < numSubFolders; ++f)
        {
            const auto sub = folder.getChildFile ("Bank " + juce::String (f).paddedLeft ('0', 3));
            sub.createDirectory();

            for (int p = 0; p < presetsPerFolder; ++p)
                sub.getChildFile ("Preset " + juce::String (p).paddedLeft ('0', 2) + ".tzpr")
                   .replaceWithText (presetFileText (0.01f * (float) (p + 1)));
        }

        namespace fs = std::filesystem;
        const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours (1);
        fs::last_write_time (folder.getFullPathName().toStdString(), anHourAgo);
        for (const auto& entry : fs::directory_iterator (folder.getFullPathName().toStdString()))
            fs::last_write_time (entry.path(), anHourAgo);
    }

    ~LargePresetFolder()   { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("vireldo-bench-presets", {}, false);
};

LargePresetFolder& largeFolder()
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static LargePresetFolder presets;
    return presets;
}

void prepareMenu (OrvanePresetMenu& menu)
{
    menu.setRootFolder (largeFolder().folder.getFullPathName());
    menu.setWildcard (PresetPaths::filePattern);
    menu.setCurrentItem ("Bank 050\\Preset 10.tzpr");
}

void PresetMenuRebuild (benchmark::State& state)
{
    OrvanePresetMenu menu ("presetMenu_");
    prepareMenu (menu);

    for (auto _ : state)
        benchmark::DoNotOptimize (menu.rebuildMenu());

    state.counters["presets"] = menu.getNextItemId() - 1;
    state.counters["folders"] = menu.getMenuCount();
}

void PresetMenuSelectUnchanged (benchmark::State& state)
{
    OrvanePresetMenu menu ("presetMenu_");
    prepareMenu (menu);

    for (auto _ : state)
        menu.setCurrentItem ("Bank 050\\Preset 10.tzpr");
}

/** A menu that forgets what it read before every selection by path. */
struct ForgetfulPresetMenu : OrvanePresetMenu
{
    using OrvanePresetMenu::OrvanePresetMenu;

    void setCurrentItem (const juce::String& path) override
    {
        forgetListing();
        OrvanePresetMenu::setCurrentItem (path);
    }
};

template <typename Menu>
void presetChange (benchmark::State& state)
{
    Menu menu ("presetMenu_");
    VireldoTZ7351AudioProcessor processor;
    prepareMenu (menu);

    for (auto _ : state)
    {
        menu.selectNextItem();
        const auto path = menu.getCurrentPath();
        processor.setActivePresetPath (path);
        benchmark::DoNotOptimize (menu.loadPreset (&processor, path));

        for (int pass = 0; pass < 3; ++pass)
            menu.setCurrentItem (processor.getActivePresetPath());

        menu.refreshModifiedMark (&processor);
        benchmark::DoNotOptimize (menu.getText());
    }
}

void PresetChangeToRefreshedName (benchmark::State& state)       { presetChange<OrvanePresetMenu> (state); }
void PresetChangeRereadingEverything (benchmark::State& state)   { presetChange<ForgetfulPresetMenu> (state); }
}

BENCHMARK (PresetMenuRebuild)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetMenuSelectUnchanged)->Unit (benchmark::kMicrosecond);
BENCHMARK (PresetChangeToRefreshedName)->Unit (benchmark::kMicrosecond);
BENCHMARK (PresetChangeRereadingEverything)->Unit (benchmark::kMillisecond);
