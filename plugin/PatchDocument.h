#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Result codes of the patch readers. */
namespace PatchResult
{
    enum Code
    {
        notAPatch    = 0,   ///< no element, another root tag, or (preset) no "Properties"
        presetLoaded = 1,
        otherProduct = 2,   ///< a preset of another product: nothing applied
        newerVersion = 4,   ///< a preset made by a newer version: applied
        stateRead    = 5    ///< any element handed to the whole-state reader
    };
}

/** The outer forms of the patch XML: the host's state blob and the text of a preset file, and
    the one way in for patch text from outside.

    Host blobs and preset files come from other machines, other versions and other programs.
    The framework's XML parser recurses once per nesting level, follows document type
    definitions and trusts its input to be valid UTF-8, so text is checked before it gets
    there: size, encoding, nesting depth, element count and a plain subset of XML markup
    (no DTD, only the predefined and numeric entities). Anything outside that is refused
    whole, as if it were not XML at all. */
namespace PatchDocument
{
    /** The root tag of every patch, host state and preset file alike. */
    constexpr const char* rootTag = "orvanePatch";

    /** Far above any real patch (a whole state is about 20 kB). */
    constexpr size_t maxTextBytes = 1 << 20;
    /** A patch nests five levels deep. */
    constexpr int maxNesting = 32;
    /** A whole state holds 255 elements. */
    constexpr int maxElements = 4096;

    /** Parses UTF-8 patch text (a leading byte-order mark is skipped); null when the text is
        refused or is not XML. */
    std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes);

    /** Whether text passes the checks that come before parsing. */
    bool isAcceptable (const char* utf8, size_t numBytes);

    /** The host blob: the magic "VC2!", the text length (both 32-bit little-endian), the XML on
        one line without a declaration, and a zero byte. */
    void writeStateBlob (const juce::XmlElement& xml, juce::MemoryBlock& destData);

    /** The XML of a host blob; null for anything that does not unwrap or is refused. */
    std::unique_ptr<juce::XmlElement> readStateBlob (const void* data, int sizeInBytes);

    /** A preset file's text: the UTF-8 declaration, then the element indented, one element per line. */
    juce::String presetFileText (const juce::XmlElement& xml);
}
