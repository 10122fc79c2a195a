// The table of a program that shows the window: every picture file by name, with the bytes JUCE's
// binary data holds for it. Files of equal content were embedded once (cmake/Artwork.cmake); every
// name of such a file points at that one copy.

#include "gui/controls/OrvaneArtworkFiles.h"

#include "BinaryData.h"

#include <cstring>
#include <vector>

namespace OrvaneArtwork
{
namespace
{
    struct SharedName
    {
        const char* fileName;
        const char* embeddedAs;   // the file name the embedded copy was made from
    };

    constexpr SharedName sharedNames[] {
       #include "PictureNames.inc"
    };

    EmbeddedFile find (const SharedName& name)
    {
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            if (std::strcmp (BinaryData::originalFilenames[i], name.embeddedAs) == 0)
            {
                int size = 0;
                const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
                return { name.fileName, data, size };
            }
        }

        return { name.fileName, nullptr, 0 };
    }
}

EmbeddedFiles embeddedFiles()
{
    static const auto files = []
    {
        std::vector<EmbeddedFile> found;

        for (const auto& name : sharedNames)
            found.push_back (find (name));

        return found;
    }();

    return { files.data(), static_cast<int> (files.size()) };
}
}
