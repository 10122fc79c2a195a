#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <vector>

/** One look at a folder tree: the files that match a pattern and the sub-folders, each list
    sorted by name without regard to case, so a menu made from it reads the same on every
    machine. Hidden entries (the temporary files of a write in progress among them) are left
    out, and a symbolic link is followed only when it stays inside the tree and does not loop.

    A listing also remembers when each folder it read was last changed. Adding, removing or
    renaming anything changes the folder that holds it, so comparing those times tells whether
    the tree still looks the same without reading it again. A folder changed too close to the
    moment it was read is never trusted: file-system clocks are coarse, and a change in the same
    tick would go unseen. */
class FolderTreeListing
{
public:
    struct Folder
    {
        juce::File folder;
        juce::String name;                  // empty for the root
        std::vector<Folder> subFolders;     // sorted by name
        juce::Array<juce::File> files;      // matching files, sorted by name
    };

    /** Reads the tree below root (only the root itself when includeSubfolders is false). */
    void scan (const juce::File& root, const juce::String& wildcard, bool includeSubfolders);

    /** Whether a scan with these settings would find what the last one found. */
    bool isUpToDate (const juce::File& root, const juce::String& wildcard, bool includeSubfolders) const;

    /** Forgets the last scan, so the next isUpToDate answers false. */
    void invalidate() noexcept   { scanned = false; }

    const Folder& getRoot() const noexcept   { return rootFolder; }
    int getNumFolders() const noexcept       { return (int) stamps.size(); }

    /** How long a folder must have been unchanged before its time stamp is trusted. */
    static constexpr int trustAfterSeconds = 2;

private:
    using Clock = std::filesystem::file_time_type::clock;

    struct Stamp
    {
        std::filesystem::path folder;
        std::filesystem::file_time_type lastChange;
    };

    void read (Folder& folder, const std::filesystem::path& path, std::vector<std::filesystem::path>& chain);
    bool stampIsTrustworthy (const Stamp& stamp) const;

    Folder rootFolder;
    std::vector<Stamp> stamps;
    std::filesystem::path rootCanonical;
    juce::String scannedRoot, scannedWildcard;
    juce::StringArray patterns;
    bool scannedIncludeSubfolders = true;
    bool scanned = false;
    Clock::time_point scanStart;
};
