#include "PatchDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <limits>

namespace PatchDocument
{
namespace
{
    /** "VC2!" read as a little-endian 32-bit number: the framework's XML blob marker. */
    constexpr juce::uint32 stateBlobMagic = 0x21324356;
    constexpr int stateHeaderBytes = 8;

    constexpr juce::uint8 byteOrderMark[] { 0xef, 0xbb, 0xbf };

    /** Walks the text the way the framework's parser will, accepting only a plain subset of XML,
        so that the nesting it measures is the nesting the parser will recurse through. Whatever
        could make the two disagree (markup inside tags, unquoted attribute values, unknown
        entities, names outside ASCII, a DTD) is refused rather than interpreted. */
    class MarkupCheck
    {
    public:
        MarkupCheck (const char* text, size_t numBytes) noexcept : p (text), end (text + numBytes) {}

        bool passes() noexcept
        {
            int depth = 0, elements = 0;

            while (p < end)
            {
                if (*p == '&')
                {
                    if (! skipEntity())
                        return false;
                }
                else if (*p != '<')
                {
                    ++p;
                }
                else if (startsWith ("<!--"))      { if (! skipPast ("-->", 4)) return false; }
                else if (startsWith ("<![CDATA[")) { if (! skipPast ("]]>", 9)) return false; }
                else if (startsWith ("<?"))
                {
                    // Inside an element the parser loops for ever on a processing instruction
                    // followed by text; only the declaration before the root is ours anyway.
                    if (depth > 0 || ! skipPast ("?>", 2))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    if (depth == 0 || ! skipPast (">", 2))
                        return false;

                    if (--depth == 0)
                        return true;   // the parser stops after the root element
                }
                else if (startsWith ("<!"))
                {
                    return false;      // a DTD or another declaration
                }
                else
                {
                    if (++elements > maxElements || ++depth > maxNesting)
                        return false;

                    bool selfClosing = false;
                    if (! skipStartTag (selfClosing))
                        return false;

                    if (selfClosing && --depth == 0)
                        return true;
                }
            }

            return false;   // no root element, or one that never closes
        }

    private:
        const char* p;
        const char* const end;

        static bool isNameChar (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        static bool isSpace (char c) noexcept     { return c == ' ' || (c >= 9 && c <= 13); }

        bool startsWith (const char* token) const noexcept
        {
            const auto length = std::strlen (token);
            return (size_t) (end - p) >= length && std::memcmp (p, token, length) == 0;
        }

        bool startsWithIgnoringCase (const char* token) const noexcept
        {
            for (size_t i = 0; token[i] != 0; ++i)
                if (p + i >= end || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) p[i]) != (juce::juce_wchar) token[i])
                    return false;

            return true;
        }

        /** Moves past the first occurrence of token that starts at least `from` bytes ahead. */
        bool skipPast (const char* token, size_t from) noexcept
        {
            const auto length = std::strlen (token);

            for (auto* q = p + from; q + length <= end; ++q)
            {
                if (std::memcmp (q, token, length) == 0)
                {
                    p = q + length;
                    return true;
                }
            }

            return false;
        }

        void skipSpaces() noexcept
        {
            while (p < end && isSpace (*p))
                ++p;
        }

        bool skipName() noexcept
        {
            const auto* start = p;
            while (p < end && isNameChar (*p))
                ++p;

            // A byte above ASCII right after a name may or may not continue it for the parser.
            return p > start && (p == end || (unsigned char) *p < 0x80);
        }

        /** The predefined entities and character references to a valid code point; nothing else. */
        bool skipEntity() noexcept
        {
            ++p;

            for (auto* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                if (startsWithIgnoringCase (named))
                {
                    p += std::strlen (named);
                    return true;
                }
            }

            if (! startsWith ("#"))
                return false;

            ++p;
            const bool hex = p < end && (*p == 'x' || *p == 'X');
            if (hex)
                ++p;

            const int base = hex ? 16 : 10;
            juce::int64 codePoint = 0;
            int digits = 0;

            for (; p < end && *p != ';'; ++p, ++digits)
            {
                const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *p);
                if (digit < 0 || digit >= base || digits >= 8)
                    return false;

                codePoint = codePoint * base + digit;
            }

            if (p == end || digits == 0 || codePoint == 0 || codePoint > 0x10ffff)
                return false;

            ++p;
            return true;
        }

        bool skipQuotedValue() noexcept
        {
            const char quote = *p++;

            while (p < end && *p != quote)
            {
                if (*p == '&')
                {
                    if (! skipEntity())
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            if (p == end)
                return false;

            ++p;
            return true;
        }

        bool skipStartTag (bool& selfClosing) noexcept
        {
            ++p;
            if (! skipName())
                return false;

            for (;;)
            {
                skipSpaces();

                if (startsWith ("/>"))
                {
                    p += 2;
                    selfClosing = true;
                    return true;
                }

                if (startsWith (">"))
                {
                    ++p;
                    return true;
                }

                if (! skipName())
                    return false;

                skipSpaces();
                if (! startsWith ("="))
                    return false;

                ++p;
                skipSpaces();
                if (! (startsWith ("\"") || startsWith ("'")) || ! skipQuotedValue())
                    return false;
            }
        }
    };

    /** The text up to the first zero byte, where the framework's strings end anyway. */
    size_t textLength (const char* text, size_t numBytes) noexcept
    {
        const auto* zero = static_cast<const char*> (std::memchr (text, 0, numBytes));
        return zero != nullptr ? (size_t) (zero - text) : numBytes;
    }
}

bool isAcceptable (const char* utf8, size_t numBytes)
{
    if (utf8 == nullptr || numBytes == 0 || numBytes > maxTextBytes || textLength (utf8, numBytes) != numBytes)
        return false;

    // The parser walks multi-byte sequences without looking for the end of the text.
    if (! juce::CharPointer_UTF8::isValidString (utf8, (int) numBytes))
        return false;

    return MarkupCheck (utf8, numBytes).passes();
}

std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes)
{
    auto* text = static_cast<const char*> (utf8);
    if (text == nullptr)
        return {};

    if (numBytes >= sizeof (byteOrderMark) && std::memcmp (text, byteOrderMark, sizeof (byteOrderMark)) == 0)
    {
        text += sizeof (byteOrderMark);
        numBytes -= sizeof (byteOrderMark);
    }

    if (! isAcceptable (text, numBytes))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, (int) numBytes));
}

void writeStateBlob (const juce::XmlElement& xml, juce::MemoryBlock& destData)
{
    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) stateBlobMagic);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    // The length is known only now: the text without the header and the closing zero.
    const auto textBytes = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (destData.getSize() - stateHeaderBytes - 1));
    destData.copyFrom (&textBytes, 4, sizeof (textBytes));
}

std::unique_ptr<juce::XmlElement> readStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= stateHeaderBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateBlobMagic)
        return {};

    const auto declaredBytes = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto textBytes = juce::jmin (declaredBytes, (size_t) sizeInBytes - stateHeaderBytes);

    if (declaredBytes == 0 || declaredBytes > (size_t) std::numeric_limits<int>::max()
        || ! isAcceptable (bytes + stateHeaderBytes, textLength (bytes + stateHeaderBytes, textBytes)))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

juce::String presetFileText (const juce::XmlElement& xml)
{
    juce::XmlElement::TextFormat format;
    format.newLineChars = "\n";
    format.lineWrapLength = std::numeric_limits<int>::max();   // one element per line, attributes never wrapped
    return xml.toString (format);
}
}
