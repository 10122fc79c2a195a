#pragma once

/** The picture files a program carries, by the names they have in resources/artwork. A program that
    shows the window links the build's table of them (cmake/Artwork.cmake), where files of equal
    content share one embedded copy; a program that never opens a window (the offline renderer, the
    preset writer) links an empty table and carries no pictures. Plain C++: the table is compiled
    without JUCE. */
namespace OrvaneArtwork
{
    struct EmbeddedFile
    {
        const char* fileName;
        const char* data;
        int size;
    };

    struct EmbeddedFiles
    {
        const EmbeddedFile* first = nullptr;
        int count = 0;

        const EmbeddedFile* begin() const noexcept  { return first; }
        const EmbeddedFile* end() const noexcept    { return first + count; }
    };

    /** Every embedded file, one entry per file name. */
    EmbeddedFiles embeddedFiles();
}
