/*
 * Reads a folder tree into nested Folder nodes and can later tell, without listing it again,
 * whether that result still holds. scan notes its settings, resolves the root and hands over to
 * read, which calls itself for sub-folders and adds one time stamp per folder entered. isUpToDate
 * first compares the settings, then the stamps with the times on disk. An empty stamp list after a
 * scan means that there was no root folder to read.
 */
#include "FolderTreeListing.h"

#include "plugin/PresetStorage.h"

#include <algorithm>

namespace
{
    namespace fs = std::filesystem;

    // Both conversions go through UTF-8, because a path built from a plain narrow string on
    // Windows would be read in the system code page and garble accented names.
    fs::path toPath (const juce::File& file)         { return fs::u8path (file.getFullPathName().toStdString()); }
    juce::String toString (const fs::path& path)     { return juce::String::fromUTF8 (path.u8string().c_str()); }

    bool isHiddenName (const juce::String& name)     { return name.startsWithChar ('.'); }

    /** By name without regard to case; names that differ only in case keep a fixed order too. */
    bool comesBefore (const juce::String& a, const juce::String& b)
    {
        const auto ignoringCase = a.compareIgnoreCase (b);
        return ignoringCase != 0 ? ignoringCase < 0 : a.compare (b) < 0;
    }


    // Splits at semicolons and commas: "*.a; *.b" gives two patterns. An empty wildcard gives
    // none, and then no file matches.
    juce::StringArray patternsOf (const juce::String& wildcard)
    {
        auto patterns = juce::StringArray::fromTokens (wildcard, ";,", "\"'");
        patterns.trim();
        patterns.removeEmptyStrings();
        return patterns;
    }

    bool matchesAny (const juce::String& fileName, const juce::StringArray& patterns)
    {
        for (const auto& pattern : patterns)
            if (fileName.matchesWildcard (pattern, ! juce::File::areFileNamesCaseSensitive()))
                return true;

        return false;
    }
}

//==============================================================================
void FolderTreeListing::scan (const juce::File& root, const juce::String& wildcard, bool includeSubfolders)
{
    // Taken before anything is read, so that a folder changed while the scan runs counts as too
    // recent in stampIsTrustworthy.
    scanStart = Clock::now();
    scanned = true;
    scannedRoot = root.getFullPathName();
    scannedWildcard = wildcard;
    scannedIncludeSubfolders = includeSubfolders;
    patterns = patternsOf (wildcard);

    stamps.clear();
    rootFolder = Folder();
    rootFolder.folder = root;

    std::error_code error;
    const auto rootPath = toPath (root);
    // The resolved root serves the link checks only. The walk starts from the path as given, so
    // listed files keep the caller's spelling even when the root is itself a link.
    rootCanonical = fs::canonical (rootPath, error);

    if (error || ! fs::is_directory (rootCanonical, error))
        return;   // a missing folder lists nothing

    std::vector<fs::path> chain { rootCanonical };
    read (rootFolder, rootPath, chain);
}

void FolderTreeListing::read (Folder& folder, const fs::path& path, std::vector<fs::path>& chain)
{
    std::error_code error;
    // The time is read before the entries are: a change during the listing then leaves a newer
    // time on disk than the one kept here, and isUpToDate notices it.
    stamps.push_back ({ path, fs::last_write_time (path, error) });
    if (error)
        stamps.back().lastChange = Clock::time_point::max();   // never trusted

    struct SubFolder
    {
        juce::String name;
        fs::path path;
        fs::path canonicalTarget;   // only for a link
    };

    std::vector<SubFolder> subFolderPaths;

    for (fs::directory_iterator it (path, fs::directory_options::skip_permission_denied, error), end;
         ! error && it != end; it.increment (error))
    {
        const auto& entry = *it;
        const auto name = toString (entry.path().filename());

        if (isHiddenName (name))
            continue;

        std::error_code entryError;
        const bool isLink = entry.is_symlink (entryError);
        const bool isFolder = entry.is_directory (entryError);   // follows links
        if (entryError)
            continue;

        fs::path canonicalTarget;
        if (isLink)
        {
            // A link is followed only while it stays inside the tree; a folder link must not lead
            // back to a folder on the way down, or the listing would never end.
            canonicalTarget = fs::canonical (entry.path(), entryError);
            if (entryError || ! PresetStorage::isAtOrBelow (canonicalTarget, rootCanonical))
                continue;

            // Example: inside /r/a the chain is /r, /r/a. A link to /r is skipped, since /r/a lies
            // below it, while a link to /r/b is followed. If /r/b links back to /r/a, that one is
            // skipped, as /r/a is still on the chain.
            if (isFolder && std::any_of (chain.begin(), chain.end(),
                                         [&] (const fs::path& p) { return PresetStorage::isAtOrBelow (p, canonicalTarget); }))
                continue;
        }

        if (isFolder)
        {
            if (scannedIncludeSubfolders)
                subFolderPaths.push_back ({ name, entry.path(), canonicalTarget });
        }
        else if (matchesAny (name, patterns))
        {
            folder.files.add (juce::File (toString (entry.path())));
        }
    }

    std::sort (subFolderPaths.begin(), subFolderPaths.end(),
               [] (const auto& a, const auto& b) { return comesBefore (a.name, b.name); });

    std::sort (folder.files.begin(), folder.files.end(),
               [] (const juce::File& a, const juce::File& b) { return comesBefore (a.getFileName(), b.getFileName()); });

    // Sized once, before the recursion, so the reference to each element stays valid while its own
    // sub-tree is filled.
    folder.subFolders.resize (subFolderPaths.size());

    for (size_t i = 0; i < subFolderPaths.size(); ++i)
    {
        const auto& found = subFolderPaths[i];
        auto& sub = folder.subFolders[i];
        sub.name = found.name;
        sub.folder = juce::File (toString (found.path));

        // The chain holds resolved paths. A plain folder's is its parent's resolved path plus its
        // name; a link brings its own target. The entry is removed after the call, so siblings do
        // not block each other.
        chain.push_back (found.canonicalTarget.empty() ? chain.back() / found.path.filename() : found.canonicalTarget);
        read (sub, found.path, chain);
        chain.pop_back();
    }
}

// With the scan begun at second 10, a folder changed at second 7 is trusted (9 < 10), but one
// changed at second 8 is not (10 < 10 fails).
bool FolderTreeListing::stampIsTrustworthy (const Stamp& stamp) const
{
    // The marker must be caught before the sum below, which would overflow from the largest time
    // point.
    if (stamp.lastChange == Clock::time_point::max())
        return false;

    // Changed in the same moment as (or after) the scan began: a further change in that clock
    // tick would leave the time as it is.
    return stamp.lastChange + std::chrono::seconds (trustAfterSeconds) < scanStart;
}

bool FolderTreeListing::isUpToDate (const juce::File& root, const juce::String& wildcard, bool includeSubfolders) const
{
    if (! scanned || root.getFullPathName() != scannedRoot || wildcard != scannedWildcard
          || includeSubfolders != scannedIncludeSubfolders)
        return false;

    if (stamps.empty())
    {
        // The folder was missing: up to date while it still is.
        std::error_code error;
        return ! fs::exists (toPath (root), error);
    }

    for (const auto& stamp : stamps)
    {
        if (! stampIsTrustworthy (stamp))
            return false;

        std::error_code error;
        const auto now = fs::last_write_time (stamp.folder, error);
        if (error || now != stamp.lastChange)
            return false;
    }

    return true;
}
