#include "OrvaneArtwork.h"

#include "OrvaneArtworkFiles.h"

namespace OrvaneArtwork
{
namespace
{
    juce::Image loadEmbedded (const juce::String& fileName)
    {
        // The cache knows a picture by its bytes' address: names sharing one copy share one decoding.
        for (const auto& file : embeddedFiles())
            if (fileName == file.fileName)
                return juce::ImageCache::getFromMemory (file.data, file.size);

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
