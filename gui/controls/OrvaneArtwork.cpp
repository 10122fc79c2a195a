#include "OrvaneArtwork.h"

#if JUCE_TARGET_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace OrvaneArtwork
{
namespace
{
    juce::Image loadEmbedded (const juce::String& fileName)
    {
       #if JUCE_TARGET_HAS_BINARY_DATA
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            const char* resourceName = BinaryData::namedResourceList[i];

            if (fileName == BinaryData::getNamedResourceOriginalFilename (resourceName))
            {
                int size = 0;
                const char* data = BinaryData::getNamedResource (resourceName, size);
                return juce::ImageCache::getFromMemory (data, size);
            }
        }
       #else
        juce::ignoreUnused (fileName);
       #endif

        return {};
    }
}

juce::Image load (const Picture& picture)
{
    return loadEmbedded (picture.fileName);
}

juce::Image loadDoubleSize (const Picture& picture)
{
    return loadEmbedded (doubleSizeFileName (picture));
}

//==============================================================================
ScaledImage::ScaledImage (juce::Image normal)
    : normalSize (std::move (normal))
{
}

ScaledImage::ScaledImage (const Picture& picture)
    : normalSize (load (picture)),
      embedded (picture)
{
}

const juce::Image& ScaledImage::forScale (float physicalPixelScale) const
{
    if (! drawsDoubleSize (physicalPixelScale) || embedded.fileName == nullptr)
        return normalSize;

    if (! doubleSizeLooked)
    {
        doubleSizeLooked = true;
        const auto twin = loadDoubleSize (embedded);

        // A twin of any other size would misplace every frame: the 1x pixels are then drawn.
        if (twin.getWidth() == normalSize.getWidth() * doubleSize && twin.getHeight() == normalSize.getHeight() * doubleSize)
            doubleSizePixels = twin;
    }

    return doubleSizePixels.isValid() ? doubleSizePixels : normalSize;
}

void ScaledImage::draw (juce::Graphics& g, juce::Rectangle<int> source, juce::Rectangle<int> destination) const
{
    if (! isValid())
        return;

    const auto& pixels = forScale (g.getInternalContext().getPhysicalPixelScaleFactor());
    const int factor = pixels.getWidth() / normalSize.getWidth();
    source = source * factor;

    g.drawImage (pixels,
                 destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

void ScaledImage::drawAt (juce::Graphics& g, int x, int y) const
{
    draw (g, normalSize.getBounds(), normalSize.getBounds().withPosition (x, y));
}
}
