#include "PluginProcessor.h"
#include "PatchDocument.h"
#include "../dsp/TempoSync.h"

#include <cmath>
#include <optional>

// The patch XML: the host's whole state, the current program, and preset files share one
// vocabulary. Attributes are read by position, as the documents have always been read.

namespace
{
    namespace Tag
    {
        constexpr auto deviceName = "DeviceName";
        constexpr auto properties = "Properties";
        constexpr auto program = "Preset";
        constexpr auto channel = "Channel";
        constexpr auto value = "Value";
    }

    /** The reverse-domain product identifier ("deviceProductID"); the build passes it unquoted. */
    constexpr auto productIdentifier = JUCE_STRINGIFY (JucePlugin_CFBundleIdentifier);

    /** The vocabulary's version, written as the root's "version" and as "presetVersion". */
    constexpr auto formatVersion = "1.0";
    constexpr double newestReadableFormat = 1.0;

    /** Positions of the attributes the readers take. */
    constexpr int productIdPosition = 0;
    constexpr int presetVersionPosition = 2;
    constexpr int selectionPosition = 3;       // "activePreset" of a whole state, "activeChannel" of one program
    constexpr int programChannelPosition = 1;  // "activeChannel" of a "Preset" element
    constexpr int presetPathPosition = 1;      // "presetPath" of a "Channel" element
    constexpr int propertyPosition = 0;        // "property" of a "Value" element

    /** A preset differs from the live values when some value is this far from them. */
    constexpr float differenceThreshold = 1.0e-5f;

    /** "rateSync" is stored as one of the 19 note rows, "chorusType" as one of the 3 models. */
    constexpr float rateSyncSteps = (float) (TempoSync::numNoteValues - 1);
    constexpr float chorusTypeSteps = (float) (ParameterTable::numModels - 1);

    using Values = std::atomic<float>[ParameterTable::count];

    bool hasTag (const juce::XmlElement& element, const char* tag)
    {
        // Tags are compared without regard to case (hand-made files spell them freely).
        return element.getTagName().equalsIgnoreCase (tag);
    }

    bool isPatch (const juce::XmlElement& element)      { return hasTag (element, PatchDocument::rootTag); }

    /** Calls fn for each child element in document order; text between elements is not an element. */
    template <typename Fn>
    void forEachElement (const juce::XmlElement& parent, Fn&& fn)
    {
        for (auto* child : parent.getChildIterator())
            if (! child->isTextElement())
                fn (*child);
    }

    const juce::XmlElement* firstProperties (const juce::XmlElement& root)
    {
        const juce::XmlElement* found = nullptr;
        forEachElement (root, [&found] (const juce::XmlElement& child)
        {
            if (found == nullptr && hasTag (child, Tag::properties))
                found = &child;
        });
        return found;
    }

    bool isThisProduct (const juce::XmlElement& properties)
    {
        return properties.getAttributeValue (productIdPosition) == productIdentifier;
    }

    /** Host data of another product must not land in this one's programs. */
    bool holdsOnlyThisProduct (const juce::XmlElement& root)
    {
        bool foreign = false;
        forEachElement (root, [&foreign] (const juce::XmlElement& child)
        {
            foreign = foreign || (hasTag (child, Tag::properties) && ! isThisProduct (child));
        });
        return ! foreign;
    }

    /** A decimal integer at the start of the text (after white space), 0 when there is none.
        Saturates instead of overflowing: host data may hold any number of digits. */
    int readInteger (const juce::String& text)
    {
        constexpr juce::int64 limit = 1 << 30;
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';
        if (negative)
            ++p;

        juce::int64 magnitude = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            magnitude = juce::jmin (limit, magnitude * 10 + (*p - '0'));

        return (int) (negative ? -magnitude : magnitude);
    }

    /** A decimal number at the start of the text, as the framework reads it, 0 when there is
        none. The framework's reader adds up the exponent in an int, which overflows on ten
        digits or more (host data may hold any number), so a longer exponent is read as 99999:
        far outside a double either way, so the number is still infinite or zero. */
    double readNumber (const juce::String& text)
    {
        constexpr int maxExponentDigits = 5;

        auto p = text.getCharPointer().findEndOfWhitespace();
        if (*p == '-' || *p == '+')
            ++p;

        bool decimalPointFound = false;
        for (; p.isDigit() || (*p == '.' && ! decimalPointFound); ++p)
            decimalPointFound = decimalPointFound || *p == '.';

        if (*p != 'e' && *p != 'E')
            return text.getDoubleValue();

        ++p;
        if (*p == '-' || *p == '+')
            ++p;

        const auto exponentStart = p;
        while (*p == '0')
            ++p;

        int significantDigits = 0;
        for (auto q = p; q.isDigit(); ++q)
            ++significantDigits;

        if (significantDigits <= maxExponentDigits)
            return text.getDoubleValue();

        return (juce::String (text.getCharPointer(), exponentStart) + "99999").getDoubleValue();
    }

    /** A channel number from host data, brought to A or B. */
    int channelFrom (const juce::String& text)
    {
        return juce::jlimit (0, ProgramRecord::numChannels - 1, readInteger (text));
    }

    //==============================================================================
    // Value elements: the text written for a value, and the value read back from a text.

    juce::String textOf (int index, float value)
    {
        if (ParameterTable::isSwitch (index))
            return ParameterTable::isOn (value) ? "true" : "false";

        // The model and the note row, by the same rules the audio path uses.
        if (index == ParameterTable::chorusType)
            return juce::String (ParameterTable::modelIndexFor (value));

        if (index == ParameterTable::rateSync)
            return juce::String (TempoSync::noteIndex (value));

        return juce::String (value + 0.0f, 5);   // + 0: no "-0.00000"
    }

    float valueOf (int index, const juce::String& text)
    {
        if (ParameterTable::isSwitch (index))
            return text.trim() == "true" ? 1.0f : 0.0f;

        const auto number = (float) readNumber (text);

        if (index == ParameterTable::chorusType)
            return ParameterTable::sanitise (index, number / chorusTypeSteps);

        if (index == ParameterTable::rateSync)
            return ParameterTable::sanitise (index, number / rateSyncSteps);

        return ParameterTable::sanitise (index, number);
    }

    struct PatchValue
    {
        int index;
        float value;
    };

    /** A Value element: the property is its first attribute, the value all text inside it. */
    std::optional<PatchValue> readValue (const juce::XmlElement& element)
    {
        const int index = ParameterTable::indexOf (element.getAttributeValue (propertyPosition));
        if (index < 0)
            return std::nullopt;

        return PatchValue { index, valueOf (index, element.getAllSubText()) };
    }

    void readValues (const juce::XmlElement& parent, Values& values)
    {
        forEachElement (parent, [&values] (const juce::XmlElement& element)
        {
            if (const auto v = readValue (element))
                values[v->index].store (v->value);
        });
    }

    void addValues (juce::XmlElement& parent, const Values& values)
    {
        for (int i = 0; i < ParameterTable::count; ++i)
        {
            auto* element = parent.createNewChildElement (Tag::value);
            element->setAttribute ("property", ParameterTable::nameOf (i));
            element->setAttribute ("type", ParameterTable::isSwitch (i) ? "boolean" : "number");
            element->addTextElement (textOf (i, values[i].load()));
        }
    }

    //==============================================================================
    /** Root, device name and the three attributes every form starts with; returns "Properties". */
    juce::XmlElement& startDocument (juce::XmlElement& root)
    {
        root.setTagName (PatchDocument::rootTag);
        root.removeAllAttributes();
        root.deleteAllChildElements();
        root.setAttribute ("version", formatVersion);
        root.createNewChildElement (Tag::deviceName)->addTextElement (JucePlugin_Name);

        auto* properties = root.createNewChildElement (Tag::properties);
        properties->setAttribute ("deviceProductID", productIdentifier);
        properties->setAttribute ("deviceVersion", JucePlugin_VersionString);
        properties->setAttribute ("presetVersion", formatVersion);
        return *properties;
    }

    void addChannel (juce::XmlElement& parent, const ProgramRecord& program, int channel)
    {
        auto* element = parent.createNewChildElement (Tag::channel);
        element->setAttribute ("channel", channel);
        element->setAttribute ("presetPath", program.presetPath[channel].get());
        addValues (*element, program.parameterValues[channel]);
    }

    /** The channel elements of one program, by position; further ones are ignored. */
    template <typename Fn>
    void forEachChannel (const juce::XmlElement& parent, Fn&& fn)
    {
        int channel = 0;
        forEachElement (parent, [&] (const juce::XmlElement& element)
        {
            if (channel < ProgramRecord::numChannels)
                fn (element, channel++);
        });
    }

    void readChannel (const juce::XmlElement& element, ProgramRecord& program, int channel)
    {
        program.presetPath[channel].set (element.getAttributeValue (presetPathPosition));
        readValues (element, program.parameterValues[channel]);
    }

    struct Selection
    {
        int program = 0;
        int channel = 0;
    };

    /** Reads the programs under one "Properties" element of a whole state, by position; further
        ones are ignored. Returns the program and channel named by "activePreset", if they were there. */
    std::optional<Selection> readPrograms (const juce::XmlElement& properties, ProgramRecord (&programs)[VireldoTZ7351AudioProcessor::numPrograms])
    {
        const int activePreset = readInteger (properties.getAttributeValue (selectionPosition));
        std::optional<Selection> selection;
        int index = 0;

        forEachElement (properties, [&] (const juce::XmlElement& element)
        {
            if (index >= VireldoTZ7351AudioProcessor::numPrograms)
                return;

            auto& program = programs[index];
            const int activeChannel = channelFrom (element.getAttributeValue (programChannelPosition));
            program.activeChannel = activeChannel;

            forEachChannel (element, [&] (const juce::XmlElement& channelElement, int channel)
            {
                readChannel (channelElement, program, channel);
                if (index == activePreset && channel == activeChannel)
                    selection = Selection { index, channel };
            });

            ++index;
        });

        return selection;
    }

    /** A preset applies to the active channel of the current program through the parameter
        interface, so the live values, the host and the model switch all follow. */
    int applyPreset (VireldoTZ7351AudioProcessor& processor, const juce::XmlElement& root)
    {
        const auto* properties = isPatch (root) ? firstProperties (root) : nullptr;
        if (properties == nullptr)
            return PatchResult::notAPatch;

        if (! isThisProduct (*properties))
            return PatchResult::otherProduct;

        forEachElement (*properties, [&processor] (const juce::XmlElement& element)
        {
            if (const auto v = readValue (element))
            {
                processor.setParameter (v->index, v->value);
                processor.notifyParameterListeners (v->index, v->value);
            }
        });

        const auto version = readNumber (properties->getAttributeValue (presetVersionPosition));
        return version > newestReadableFormat ? PatchResult::newerVersion : PatchResult::presetLoaded;
    }
}

//==============================================================================
void VireldoTZ7351AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (PatchDocument::rootTag);
    fillPatchXml (root, false);
    PatchDocument::writeStateBlob (root, destData);
}

void VireldoTZ7351AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = PatchDocument::readStateBlob (data, sizeInBytes))
        readPatchXml (xml.release(), false);
}

void VireldoTZ7351AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (PatchDocument::rootTag);
    fillCurrentProgramXml (root);
    PatchDocument::writeStateBlob (root, destData);
}

void VireldoTZ7351AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = PatchDocument::readStateBlob (data, sizeInBytes))
        readCurrentProgramXml (xml.release());
}

//==============================================================================
void VireldoTZ7351AudioProcessor::fillPatchXml (juce::XmlElement& root, bool asPresetFile)
{
    auto& properties = startDocument (root);
    const int current = currentProgram.load();

    if (asPresetFile)
    {
        const auto& program = programs[current];
        addValues (properties, program.parameterValues[program.activeChannel.load()]);
        return;
    }

    properties.setAttribute ("activePreset", current);

    for (int i = 0; i < numPrograms; ++i)
    {
        auto* element = properties.createNewChildElement (Tag::program);
        element->setAttribute ("preset", i);
        element->setAttribute ("activeChannel", programs[i].activeChannel.load());

        for (int channel = 0; channel < ProgramRecord::numChannels; ++channel)
            addChannel (*element, programs[i], channel);
    }
}

int VireldoTZ7351AudioProcessor::readPatchXml (juce::XmlElement* xml, bool asPresetFile)
{
    const std::unique_ptr<juce::XmlElement> root (xml);

    if (root == nullptr)
        return PatchResult::notAPatch;

    if (asPresetFile)
        return applyPreset (*this, *root);

    if (! isPatch (*root) || ! holdsOnlyThisProduct (*root))
        return PatchResult::stateRead;

    bool anyElement = false;
    Selection selection;

    forEachElement (*root, [&] (const juce::XmlElement& child)
    {
        anyElement = true;

        if (hasTag (child, Tag::properties))
            if (const auto found = readPrograms (child, programs))
                selection = *found;
    });

    // The selection applies once the document has been read; a document without the program it
    // names lands on program 0, channel A.
    if (anyElement)
    {
        currentProgram = selection.program;
        programs[selection.program].activeChannel = selection.channel;
        setCurrentProgram (selection.program);
    }

    return PatchResult::stateRead;
}

void VireldoTZ7351AudioProcessor::fillCurrentProgramXml (juce::XmlElement& root)
{
    auto& properties = startDocument (root);
    const auto& program = programs[currentProgram.load()];
    properties.setAttribute ("activeChannel", program.activeChannel.load());

    for (int channel = 0; channel < ProgramRecord::numChannels; ++channel)
        addChannel (properties, program, channel);
}

void VireldoTZ7351AudioProcessor::readCurrentProgramXml (juce::XmlElement* xml)
{
    const std::unique_ptr<juce::XmlElement> root (xml);

    if (root == nullptr || ! isPatch (*root) || ! holdsOnlyThisProduct (*root))
        return;

    auto& program = programs[currentProgram.load()];
    bool anyElement = false;

    forEachElement (*root, [&] (const juce::XmlElement& child)
    {
        anyElement = true;

        if (! hasTag (child, Tag::properties))
            return;

        program.activeChannel = channelFrom (child.getAttributeValue (selectionPosition));
        forEachChannel (child, [&program] (const juce::XmlElement& element, int channel)
        {
            readChannel (element, program, channel);
        });
    });

    if (anyElement)
        setCurrentProgram (currentProgram.load());
}

bool VireldoTZ7351AudioProcessor::differsFromPatch (juce::XmlElement* xml)
{
    const std::unique_ptr<juce::XmlElement> root (xml);

    if (root == nullptr || ! isPatch (*root))
        return false;

    bool differs = false;

    forEachElement (*root, [&] (const juce::XmlElement& child)
    {
        if (! differs && hasTag (child, Tag::properties))
        {
            forEachElement (child, [&] (const juce::XmlElement& element)
            {
                const auto v = readValue (element);
                if (differs || ! v.has_value())
                    return;

                auto live = getParameter (v->index);
                if (ParameterTable::isSwitch (v->index))
                    live = ParameterTable::isOn (live) ? 1.0f : 0.0f;

                differs = std::abs (v->value - live) >= differenceThreshold;
            });
        }
    });

    return differs;
}
