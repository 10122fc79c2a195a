#pragma once

#include "UserFileInstaller.h"

/** The files the product brings for the user: the factory presets (a folder tree of .tzpr files
    mirrored into the user's preset folder) and the user manual (into the folder the editor's File
    menu opens it from). A Debian package or a tarball install leaves them in a shared data folder,
    where no user's folder can be written at install time; the plug-in installs them from there for
    its user when its window opens. The Windows installer and the set-up scripts install them
    through the same function. */
namespace FactoryContent
{
    struct Source
    {
        juce::File presetTree;   ///< holds Factory/*.tzpr (any folders below it are mirrored)
        juce::File manual;       ///< the manual's PDF; may be missing
    };

    struct Destination
    {
        juce::File presetFolder;   ///< the plug-in's preset folder
        juce::File manualFile;     ///< where the File menu opens the manual from
    };

    /** The user's own folders, as the plug-in uses them. */
    Destination userFolders();

    struct Report
    {
        juce::StringArray changed, kept, failed;   ///< full paths, by outcome (changed: installed, or by remove deleted)
        int unchanged = 0;
    };

    /** Installs (or with removing, removes) every file of the source into the destination through
        the installer's rule, and saves its manifest. */
    Report install (const Source& source, const Destination& destination, UserFileInstaller& installer);
    Report remove (const Source& source, const Destination& destination, UserFileInstaller& installer);

    /** On Linux, the shared data folders a package or a tarball installs into, in the XDG order:
        below $XDG_DATA_HOME (~/.local/share), then each of $XDG_DATA_DIRS (/usr/local/share:/usr/share):
        <data>/vireldo-tz7351/presets and <data>/doc/vireldo-tz7351/<manual>. Only those whose preset
        tree exists. None elsewhere. */
    juce::Array<Source> sharedDataSources();

    /** The plug-in's own install for its user: from the first shared source, if any. */
    void installFromSharedData();
}
