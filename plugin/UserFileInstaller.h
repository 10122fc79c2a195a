#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Installs the product's files that become the user's own once installed: the factory presets and
    the user manual in the user's documents folder.

    A user may change such a file (edit a factory preset and save it under its name), or have one of
    their own by that name. An update must never overwrite either: each file installed is recorded
    with its SHA-256 checksum in a manifest, and a later install replaces a file only while it is
    still what was installed (or already what is being installed). Removing works the same way: a
    file the user changed stays. Every installer of the product (the plug-in itself, from a
    package's shared folder; the set-up scripts; the Windows installer) goes through this class, so
    they all keep the one manifest and its rule. */
class UserFileInstaller
{
public:
    enum class Outcome
    {
        installed,   ///< written (new, or replacing the copy installed earlier)
        unchanged,   ///< already what is being installed (or, removing, nothing there)
        removed,     ///< deleted (by remove)
        kept,        ///< the user's own or changed by the user: left as it is
        failed       ///< could not be read or written
    };

    /** Reads the manifest; a missing or unreadable one counts as empty. */
    explicit UserFileInstaller (juce::File manifestFile = defaultManifest());

    /** The manifest every installer of the product shares, in the user's own data folder:
        $XDG_DATA_HOME (or ~/.local/share)/Orvane/VireldoTZ7351 on Linux, %APPDATA%\Orvane\VireldoTZ7351
        on Windows. */
    static juce::File defaultManifest();

    /** Installs source as target (creating its folder) unless the user changed the copy installed
        earlier or made one of their own. */
    Outcome install (const juce::File& source, const juce::File& target);

    /** Removes target if it is still what was installed (Outcome::removed), and forgets it either
        way; a changed file, or one that was never installed, is left alone (Outcome::kept); nothing
        there is Outcome::unchanged. Folders emptied by it are removed up to, not including, stopFolder. */
    Outcome remove (const juce::File& target, const juce::File& stopFolder);

    /** Writes the manifest (through a temporary file). Entries of files not touched since it was
        read stay as they were. An empty manifest is deleted, with the folders it leaves empty (its
        own, Orvane\VireldoTZ7351, and the maker's above it). */
    bool save() const;

    const juce::File& getManifest() const noexcept     { return manifest; }

    static juce::String checksumOf (const juce::File& file);

private:
    juce::File manifest;
    std::map<juce::String, juce::String> checksums;   // target's full path -> checksum installed
};
