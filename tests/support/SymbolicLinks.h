#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <system_error>

/** Makes a symbolic link at `link` to `target` (a file or a folder). False where this user may not
    make one: Windows allows it only with a privilege or in developer mode, and Wine not at all; a
    test of how links are followed then has nothing to test and skips. */
inline bool makeSymbolicLink (const juce::File& target, const juce::File& link)
{
    const std::filesystem::path targetPath (target.getFullPathName().toStdString());
    const std::filesystem::path linkPath (link.getFullPathName().toStdString());
    std::error_code error;

    if (target.isDirectory())
        std::filesystem::create_directory_symlink (targetPath, linkPath, error);
    else
        std::filesystem::create_symlink (targetPath, linkPath, error);

    return ! error;
}

#define VIRELDO_SKIP_WITHOUT_SYMBOLIC_LINKS "this system does not let the user make symbolic links"
