#include "UserFileInstaller.h"

#include "PresetStorage.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    /** One "<checksum> <full path>" line per file: the form sha256sum prints, which shell scripts read. */
    std::map<juce::String, juce::String> readManifest (const juce::File& manifest)
    {
        std::map<juce::String, juce::String> checksums;
        juce::StringArray lines;
        manifest.readLines (lines);

        for (const auto& line : lines)
        {
            const auto space = line.indexOfChar (' ');
            const auto checksum = line.substring (0, space);
            const auto path = line.substring (space + 1);

            if (space == 64 && checksum.containsOnly ("0123456789abcdef") && path.isNotEmpty())
                checksums[path] = checksum;
        }

        return checksums;
    }

    bool copyAtomically (const juce::File& source, const juce::File& target)
    {
        juce::FileInputStream in (source);
        if (! in.openedOk() || ! target.getParentDirectory().createDirectory().wasOk())
            return false;

        return replaceFileAtomically (target, [&in] (juce::OutputStream& out)
        {
            const auto length = in.getTotalLength();
            return out.writeFromInputStream (in, -1) == length;
        });
    }
}

UserFileInstaller::UserFileInstaller (juce::File manifestFile)
    : manifest (std::move (manifestFile)),
      checksums (readManifest (manifest))
{
}

juce::File UserFileInstaller::defaultManifest()
{
   #if JUCE_WINDOWS
    const auto dataHome = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    // The XDG base directory rule: user data below $XDG_DATA_HOME when it is an absolute path.
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto dataHome = juce::File::isAbsolutePath (xdgDataHome)
                            ? juce::File (xdgDataHome)
                            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
   #endif
    return dataHome.getChildFile ("Orvane").getChildFile ("VireldoTZ7351").getChildFile ("installed-files.sha256");
}

juce::String UserFileInstaller::checksumOf (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    return juce::SHA256 (in).toHexString();
}

UserFileInstaller::Outcome UserFileInstaller::install (const juce::File& source, const juce::File& target)
{
    const auto key = target.getFullPathName();
    const auto recorded = checksums.find (key);

    // The common case of a repeated install, without reading the files twice to checksum them.
    if (recorded != checksums.end() && target.existsAsFile() && target.hasIdenticalContentTo (source))
        return Outcome::unchanged;

    const auto newChecksum = checksumOf (source);
    if (newChecksum.isEmpty())
        return Outcome::failed;

    if (target.exists())
    {
        const auto current = target.isDirectory() ? juce::String() : checksumOf (target);

        if (current == newChecksum)
        {
            checksums[key] = newChecksum;
            return Outcome::unchanged;
        }

        if (recorded == checksums.end() || current != recorded->second)
            return Outcome::kept;
    }

    if (! copyAtomically (source, target))
        return Outcome::failed;

    checksums[key] = newChecksum;
    return Outcome::installed;
}

UserFileInstaller::Outcome UserFileInstaller::remove (const juce::File& target, const juce::File& stopFolder)
{
    const auto recorded = checksums.find (target.getFullPathName());
    if (recorded == checksums.end())
        return target.exists() ? Outcome::kept : Outcome::unchanged;

    const auto installedChecksum = recorded->second;
    checksums.erase (recorded);

    if (! target.existsAsFile())
        return Outcome::unchanged;

    if (checksumOf (target) != installedChecksum)
        return Outcome::kept;

    if (! target.deleteFile())
        return Outcome::failed;

    // Folders the install made and that hold nothing else now (deleteFile removes empty folders only).
    for (auto folder = target.getParentDirectory();
         folder.isAChildOf (stopFolder) && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles) == 0;
         folder = folder.getParentDirectory())
    {
        if (! folder.deleteFile())
            break;
    }

    return Outcome::removed;
}

bool UserFileInstaller::save() const
{
    // Nothing installed any more (everything removed): the list goes too, with the folders it alone
    // kept (an uninstall leaves nothing of the product behind).
    if (checksums.empty())
    {
        if (! manifest.deleteFile())
            return false;

        for (auto folder = manifest.getParentDirectory(), stop = folder.getParentDirectory().getParentDirectory();
             folder != stop && folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0;
             folder = folder.getParentDirectory())
        {
            if (! folder.deleteFile())
                break;
        }

        return true;
    }

    juce::String text;
    for (const auto& [path, checksum] : checksums)
        text << checksum << ' ' << path << '\n';

    if (! manifest.getParentDirectory().createDirectory().wasOk())
        return false;

    return replaceFileAtomically (manifest, [&text] (juce::OutputStream& out)
    {
        return out.writeText (text, false, false, "\n");
    });
}
