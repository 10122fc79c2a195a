/*
 * Checks the gate that patch text passes before it is parsed, and the binary wrapping of a host's
 * state. isAcceptable is given raw bytes and a length, parse builds the XML tree from such bytes,
 * and writeStateBlob and readStateBlob carry a tree into a blob and back. Refusal shows as false
 * from the check and as a null tree from the blob reader.
 */
#include "PatchTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Opens the tag depth times and then closes it as often, so the innermost element sits exactly
    // at that depth.
    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    // The length is counted in UTF-8 bytes without the terminating zero, not in characters.
    bool accepts (const juce::String& text)
    {
        return PatchDocument::isAcceptable (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}

TEST (PatchDocument, AcceptsPlainXmlAndRefusesWhatTheParserCouldMisread)
{
    struct Row { const char* what; juce::String text; bool accepted; };

    // The limits are tested at their edges: maxNesting levels pass and one more fails. The row
    // with too many elements holds maxElements children plus the root, which is one element over.
    const Row rows[] {
        { "golden whole state",            testDataText ("DefaultState.xml"),                        true },
        { "golden preset file",            testDataText ("DefaultPreset.tzpr"),                      true },
        { "comments, CDATA and entities",  "<a><!-- <b> --><![CDATA[</a>]]>&amp;&LT;&#60;&#x3c;<b x='&quot;/>'/></a>", true },
        { "trailing text after the root",  "<a/> anything <", true },
        { "nesting at the limit",          nested (PatchDocument::maxNesting),                      true },
        { "nesting beyond the limit",      nested (PatchDocument::maxNesting + 1),                  false },
        { "too many elements",             "<a>" + juce::String::repeatedString ("<b/>", PatchDocument::maxElements) + "</a>", false },
        { "document type definition",      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",            false },
        { "unknown entity",                "<a>&e;</a>",                                             false },
        { "entity swallowing markup",      "<a x=\"&q\"></a>;\"><a>",                                false },
        { "character reference to 0",      "<a>&#0;</a>",                                            false },
        { "character reference too large", "<a>&#x110000;</a>",                                      false },
        { "unquoted attribute",            "<a x=1></a>",                                            false },
        { "markup inside a tag",           "<a <!-- x --> y=\"1\"></a>",                            false },
        { "space before the tag name",     "< a></a>",                                               false },
        { "close tag without an open one", "</a><a></a>",                                            false },
        { "root never closed",             "<a><b></b>",                                             false },
        { "processing instruction inside an element", "<a>0.9<?x y?> text</a>",                    false },
        { "unterminated comment",          "<a><!-- </a>",                                           false },
        { "no element",                    "just text",                                              false },
        { "name outside ASCII",            juce::String::fromUTF8 ("<a\xc3\xa9></a\xc3\xa9>"),      false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (accepts (row.text), row.accepted) << row.what;

    // Subtracting 1 drops the literal's own terminator but keeps the zero in the middle, so all 8
    // bytes are checked. A length taken with strlen would stop at 3.
    const char withZero[] = "<a>\0</a>";
    EXPECT_FALSE (PatchDocument::isAcceptable (withZero, sizeof (withZero) - 1));
    // 0xc3 opens a two-byte UTF-8 sequence, but the next byte is '<', which cannot continue it.
    const char badUtf8[] = "<a>\xc3</a>";
    EXPECT_FALSE (PatchDocument::isAcceptable (badUtf8, sizeof (badUtf8) - 1));
    EXPECT_FALSE (PatchDocument::isAcceptable (nullptr, 0));
}

TEST (PatchDocument, AcceptedTextParsesToTheSameStructure)
{
    // The three leading bytes are the UTF-8 byte order mark, which must not keep the document from
    // being parsed.
    const auto text = juce::String::fromUTF8 ("\xef\xbb\xbf") + testDataText ("VariedState.xml");
    const auto xml = PatchDocument::parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "orvanePatch");
    EXPECT_EQ (xml->getChildByName ("Properties")->getNumChildElements(), 3);
    EXPECT_EQ (xml->getChildByName ("Properties")->getChildElement (0)->getChildElement (1)->getStringAttribute ("presetPath"),
               "Tom & Jerry.tzpr");
}

TEST (PatchDocument, StateBlobRoundTripsAndRefusesWhatDoesNotUnwrap)
{
    juce::XmlElement xml ("orvanePatch");
    // Quotes, angle brackets and an ampersand all need escaping in an attribute, so the round trip
    // fails if any of them is written raw.
    xml.setAttribute ("presetPath", "A \"quoted\" <path> & more");
    xml.createNewChildElement ("Value")->addTextElement ("0.50000");

    juce::MemoryBlock blob;
    PatchDocument::writeStateBlob (xml, blob);
    EXPECT_EQ (textOfBlob (blob), xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

    const auto read = PatchDocument::readStateBlob (blob.getData(), (int) blob.getSize());
    ASSERT_NE (read, nullptr);
    // With false, the attributes must also come back in the same order.
    EXPECT_TRUE (read->isEquivalentTo (&xml, false));

    // The length field may not point past the data, nor be absurd.
    auto lying = blob;
    // Bytes 4 to 7 hold the length, after the four bytes of magic. All ones is far beyond the
    // data, and is -1 if taken as a signed number. The 8-byte read below leaves a header with no
    // text behind it.
    const juce::uint8 huge[] { 0xff, 0xff, 0xff, 0xff };
    lying.copyFrom (huge, 4, 4);
    EXPECT_EQ (PatchDocument::readStateBlob (lying.getData(), (int) lying.getSize()), nullptr);
    EXPECT_EQ (PatchDocument::readStateBlob (blob.getData(), 8), nullptr);
    EXPECT_EQ (PatchDocument::readStateBlob (nullptr, 100), nullptr);
}
