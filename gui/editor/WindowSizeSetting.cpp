/*
 * Keeps one whole number, the window size in percent, in a small XML settings file. load and save
 * each open that file afresh with the same options, so nothing is cached between calls, and both
 * put the number through isChoice, so an unlisted size is neither returned nor written.
 */
#include "WindowSizeSetting.h"

#include <algorithm>
#include <iterator>

namespace
{
    constexpr const char* windowSizeKey = "windowSize";
}

juce::File WindowSizeSetting::defaultFile()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

   #if JUCE_MAC
    // JUCE gives ~/Library here on macOS, one level above the place where applications keep their
    // settings.
    folder = folder.getChildFile ("Application Support");
   #endif

    return folder.getChildFile ("Orvane").getChildFile ("VireldoTZ7351.settings");
}

WindowSizeSetting::WindowSizeSetting (juce::File settingsFile)
    : file (std::move (settingsFile))
{
}

juce::PropertiesFile::Options WindowSizeSetting::options() const
{
    juce::PropertiesFile::Options result;
    result.applicationName = "VireldoTZ7351";
    result.filenameSuffix = "settings";
    result.storageFormat = juce::PropertiesFile::storeAsXML;
    result.millisecondsBeforeSaving = -1;   // saved explicitly, right when the choice is made
    return result;
}

bool WindowSizeSetting::isChoice (int percent) noexcept
{
    return std::find (std::begin (choices), std::end (choices), percent) != std::end (choices);
}

int WindowSizeSetting::load() const
{
    if (! file.existsAsFile())
        return normalPercent;

    const juce::PropertiesFile settings (file, options());
    const int percent = settings.getIntValue (windowSizeKey, normalPercent);
    // A stored 120 is no choice, so it comes back as 100.
    return isChoice (percent) ? percent : normalPercent;
}

void WindowSizeSetting::save (int percent) const
{
    if (! isChoice (percent))
        return;

    juce::PropertiesFile settings (file, options());
    settings.setValue (windowSizeKey, percent);
    settings.saveIfNeeded();
}
