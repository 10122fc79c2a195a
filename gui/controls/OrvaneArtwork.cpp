#include "OrvaneArtwork.h"

#if JUCE_TARGET_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace OrvaneArtwork
{
juce::Image load (const Picture& picture)
{
   #if JUCE_TARGET_HAS_BINARY_DATA
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const char* resourceName = BinaryData::namedResourceList[i];

        if (juce::String (BinaryData::getNamedResourceOriginalFilename (resourceName)) == picture.fileName)
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (resourceName, size);
            return juce::ImageCache::getFromMemory (data, size);
        }
    }
   #else
    juce::ignoreUnused (picture);
   #endif

    return {};
}
}
