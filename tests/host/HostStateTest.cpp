#include "HostSession.h"

#include <gtest/gtest.h>

#include <cstring>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wunused-parameter", "-Wextra-semi",
                                     "-Wzero-as-null-pointer-constant", "-Wsign-conversion", "-Wconversion")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// The host's save and restore through JUCE's hosting of the built plug-in: what one instance saves,
// a new instance restores, down to every value of every program and the program names (VST3), and
// the restored values reach the host (LV2).

namespace
{
    const juce::StringArray parameterNames { "onBypass", "chorusType", "rate", "rateSync", "depth",
                                             "mix", "level", "stereo", "sync" };
    constexpr int numPrograms = 12;

    /** The plug-in's own state blob inside the host's VST3 state: the component state holds it at
        the front ("VC2!", text length, text, a zero), followed by the framework's private data. */
    struct HostStateParts
    {
        explicit HostStateParts (const juce::MemoryBlock& hostState)
            : xml (juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        {
            if (auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr)
                componentState.fromBase64Encoding (component->getAllSubText());
        }

        juce::MemoryBlock pluginState() const
        {
            if (componentState.getSize() < 9 || std::memcmp (componentState.getData(), "VC2!", 4) != 0)
                return {};

            const auto length = juce::ByteOrder::littleEndianInt (componentState.begin() + 4);
            return juce::MemoryBlock (componentState.getData(), juce::jmin ((size_t) length + 9, componentState.getSize()));
        }

        /** The framework's private data after the plug-in's blob. */
        juce::MemoryBlock frameworkTrailer() const
        {
            const auto blobSize = pluginState().getSize();
            return juce::MemoryBlock (componentState.begin() + blobSize, componentState.getSize() - blobSize);
        }

        /** The host state with the plug-in's blob replaced, the framework's private data kept. */
        juce::MemoryBlock withPluginState (const juce::MemoryBlock& replacement) const
        {
            juce::MemoryBlock component (replacement);
            component.append (frameworkTrailer().getData(), frameworkTrailer().getSize());
            return withComponentState (component);
        }

        /** The host state with the whole component state (blob and trailer) replaced. */
        juce::MemoryBlock withComponentState (const juce::MemoryBlock& component) const
        {
            juce::XmlElement state (*xml);
            auto* element = state.getChildByName ("IComponent");
            element->deleteAllTextElements();
            element->addTextElement (component.toBase64Encoding());

            juce::MemoryBlock result;
            juce::AudioProcessor::copyXmlToBinary (state, result);
            return result;
        }

        std::unique_ptr<juce::XmlElement> xml;
        juce::MemoryBlock componentState;
    };

    juce::MemoryBlock blobOf (const juce::String& text)
    {
        const auto length = (juce::uint32) text.getNumBytesAsUTF8();
        juce::MemoryBlock blob ("VC2!", 4);
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
        blob.append (&littleEndian, 4);
        blob.append (text.toRawUTF8(), length);
        blob.append ("", 1);
        return blob;
    }

    juce::String stateWithPaths()
    {
        // Two programs named by their preset paths, program 1 on channel B; the rest as a fresh instance.
        juce::String programs;
        const char* paths[][2] { { "Pads\\Warm Pad.tzpr", "Pads\\Other.tzpr" }, { "Leads\\Bright.tzpr", "Tom &amp; Jerry.tzpr" } };

        for (int program = 0; program < 2; ++program)
        {
            programs << "<Preset preset=\"" << program << "\" activeChannel=\"" << program << "\">";
            for (int channel = 0; channel < 2; ++channel)
                programs << "<Channel channel=\"" << channel << "\" presetPath=\"" << paths[program][channel]
                         << "\"><Value property=\"depth\" type=\"number\">0.3" << channel << "000</Value></Channel>";
            programs << "</Preset>";
        }

        return "<orvanePatch version=\"1.0\"><DeviceName>Vireldo TZ7351</DeviceName><Properties deviceProductID=\"audio.orvane.VireldoTZ7351\""
               " deviceVersion=\"1.0.1\" presetVersion=\"1.0\" activePreset=\"1\">" + programs + "</Properties></orvanePatch>";
    }

    /** The program names the plug-in lists now, as a VST3 host asks for them when it shows its program
        menu. (JUCE's hosting asks once, when it loads a plug-in, and keeps those.) */
    juce::StringArray programNamesOf (juce::AudioPluginInstance& plugin)
    {
        struct ComponentOf : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override   { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } visitor;

        plugin.getExtensions (visitor);

        juce::StringArray names;
        Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
        if (visitor.component == nullptr
            || visitor.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&unitInfo)) != Steinberg::kResultOk)
            return names;

        Steinberg::Vst::ProgramListInfo list {};
        if (unitInfo->getProgramListCount() > 0 && unitInfo->getProgramListInfo (0, list) == Steinberg::kResultOk)
        {
            for (Steinberg::int32 i = 0; i < list.programCount; ++i)
            {
                Steinberg::Vst::String128 name {};
                if (unitInfo->getProgramName (list.id, i, name) == Steinberg::kResultOk)
                    names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
            }
        }

        unitInfo->release();
        return names;
    }

    /** Lets parameter and program changes arrive: formats deliver them with the next processed
        block, some after a moment of message loop. */
    void settle (juce::AudioPluginInstance& plugin)
    {
        HostSession::settle (plugin, 44100.0, 256);
    }

    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        return HostSession::findParameter (plugin, name);
    }

    /** A host's write of the product's normalised value (an LV2 port in its own units). */
    void writeAsHost (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
    {
        auto* parameter = parameterNamed (plugin, name);
        parameter->setValueNotifyingHost (HostSession::toHostValue (plugin, *parameter, normalised));
    }

    /** Values that a patch stores exactly: switches on or off, the three models, note rows, and
        few decimals; different in every program. */
    float valueFor (int program, int index)
    {
        switch (index)
        {
            case 0:  return (float) (program % 2);
            case 1:  return (float) (program % 3) / 2.0f;
            case 3:  return (float) program / 18.0f;
            case 7:  return (float) ((program / 2) % 2);
            case 8:  return program % 4 == 1 ? 1.0f : 0.0f;
            default: return (float) (program + index) / 40.0f;
        }
    }

    /** The values of every program's active channel as the plug-in keeps them in its state: the
        switches, the model and the note row in their stored steps, the rest with five decimals. */
    std::vector<std::vector<float>> storedProgramValues (const juce::MemoryBlock& pluginState)
    {
        std::vector<std::vector<float>> programs;
        const auto xml = juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());
        const auto* properties = xml != nullptr ? xml->getChildByName ("Properties") : nullptr;
        if (properties == nullptr)
            return programs;

        for (const auto* program : properties->getChildIterator())
        {
            std::vector<float> values ((size_t) parameterNames.size());
            const auto* channel = program->getChildElement (program->getIntAttribute ("activeChannel"));

            for (const auto* value : channel->getChildIterator())
            {
                const auto index = parameterNames.indexOf (value->getStringAttribute ("property"));
                const auto text = value->getAllSubText();
                values[(size_t) index] = value->getStringAttribute ("type") == "boolean" ? (text == "true" ? 1.0f : 0.0f)
                                       : index == 1 ? text.getFloatValue() / 2.0f
                                       : index == 3 ? text.getFloatValue() / 18.0f
                                       : text.getFloatValue();
            }

            programs.push_back (values);
        }

        return programs;
    }

    std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;
        for (const auto& name : parameterNames)
        {
            auto* parameter = parameterNamed (plugin, name);
            values.push_back (HostSession::fromHostValue (plugin, *parameter, parameter->getValue()));
        }
        return values;
    }

    juce::MemoryBlock pluginStateOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        return HostStateParts (hostState).pluginState();
    }

    class HostState : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()    { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        static void TearDownTestSuite() { initialiser.reset(); }

        std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& bundle = VIRELDO_VST3_BUNDLE)
        {
            juce::String error;
            auto plugin = HostSession::load (bundle, {}, error);
            EXPECT_NE (plugin, nullptr) << error;
            return plugin;
        }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

TEST_F (HostState, NewInstanceRestoresEveryProgramValueAndName)
{
    auto original = load();
    ASSERT_NE (original, nullptr);
    ASSERT_EQ (original->getNumPrograms(), numPrograms);
    for (const auto& name : parameterNames)
        ASSERT_NE (parameterNamed (*original, name), nullptr) << name;

    // Preset paths reach a plug-in only through state: give the original some, as a host would.
    juce::MemoryBlock fresh;
    original->getStateInformation (fresh);
    const HostStateParts freshParts (fresh);
    ASSERT_GT (freshParts.pluginState().getSize(), 9u);
    const auto withPaths = freshParts.withPluginState (blobOf (stateWithPaths()));
    original->setStateInformation (withPaths.getData(), (int) withPaths.getSize());
    settle (*original);
    ASSERT_EQ (programNamesOf (*original)[0], "Warm Pad");

    // Every program gets values of its own through the host's parameter interface.
    for (int program = 0; program < numPrograms; ++program)
    {
        original->setCurrentProgram (program);
        settle (*original);
        for (int index = 0; index < parameterNames.size(); ++index)
            writeAsHost (*original, parameterNames[index], valueFor (program, index));
        settle (*original);
    }

    original->setCurrentProgram (5);
    settle (*original);

    juce::MemoryBlock saved;
    original->getStateInformation (saved);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    settle (*restored);

    // What the host shows: the program, its values, and the program list.
    EXPECT_EQ (restored->getCurrentProgram(), 5);
    const auto shown = hostValues (*restored);
    for (int index = 0; index < parameterNames.size(); ++index)
        EXPECT_NEAR (shown[(size_t) index], valueFor (5, index), 1.0e-6f) << parameterNames[index];

    const auto names = programNamesOf (*restored);
    ASSERT_EQ (names.size(), numPrograms);
    EXPECT_EQ (names, programNamesOf (*original));
    EXPECT_EQ (names[0], "Warm Pad");
    EXPECT_EQ (names[1], "Tom & Jerry");
    EXPECT_EQ (names[2], "Init");

    // Every program holds the values the host gave it, and everything else (channel B, paths)
    // came across unchanged.
    const auto restoredState = pluginStateOf (*restored);
    EXPECT_EQ (restoredState, pluginStateOf (*original));

    const auto programs = storedProgramValues (restoredState);
    ASSERT_EQ ((int) programs.size(), numPrograms);
    for (int program = 0; program < numPrograms; ++program)
        for (int index = 0; index < parameterNames.size(); ++index)
            EXPECT_NEAR (programs[(size_t) program][(size_t) index], valueFor (program, index), 1.0e-6f)
                << "program " << program << " " << parameterNames[index];
}

TEST_F (HostState, RestoredValuesReachAnLv2Host)
{
    // An LV2 host saves the control ports with the plug-in's state and restores both.
    auto original = load (VIRELDO_LV2_BUNDLE);
    ASSERT_NE (original, nullptr);
    for (int index = 0; index < parameterNames.size(); ++index)
    {
        ASSERT_NE (parameterNamed (*original, parameterNames[index]), nullptr) << parameterNames[index];
        writeAsHost (*original, parameterNames[index], valueFor (7, index));
    }
    settle (*original);

    juce::MemoryBlock saved;
    original->getStateInformation (saved);

    auto restored = load (VIRELDO_LV2_BUNDLE);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    settle (*restored);

    const auto shown = hostValues (*restored);
    for (int index = 0; index < parameterNames.size(); ++index)
        EXPECT_NEAR (shown[(size_t) index], valueFor (7, index), 1.0e-6f) << parameterNames[index];
}

TEST_F (HostState, Vst3HostReadsBackTheStepThatPlaysAtOnce)
{
    // A host may write a value between the steps of a switch, the model or the note value. The
    // plug-in plays a step, and the host must know it before it reads the value back (no message
    // loop runs here): it shows, saves and compares that value, so a restore returns what was read.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const struct { const char* name; float written, held; } cases[] {
        { "onBypass",   0.25f, 1.0f },
        { "stereo",     0.6f,  1.0f },
        { "sync",       0.01f, 1.0f },
        { "chorusType", 0.3f,  0.5f },
        { "chorusType", 0.9f,  1.0f },
        { "rateSync",   0.52f, 10.0f / 18.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " written " + juce::String (c.written));
        auto* parameter = parameterNamed (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);

        parameter->setValue (c.written);
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);   // the host hands its pending writes over first
        EXPECT_FLOAT_EQ (parameter->getValue(), c.held);

        parameter->setValue (c.held == 1.0f ? 0.0f : 1.0f);
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_FLOAT_EQ (parameter->getValue(), c.held);
    }
}

TEST_F (HostState, Vst3HeldStepComesAsAWholeGesture)
{
    // The plug-in's answer to a write between two steps is an edit of its own: a host recording
    // automation must see it between a beginEdit and an endEdit, as every edit a VST3 makes.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // The plug-in's own announcer may tell the host again from its message thread: the log is
    // shared, and the gestures of the two may interleave (they still each enclose their change).
    struct EditLog : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override      { add ("change " + juce::String (value)); }
        void parameterGestureChanged (int, bool starting) override  { add (starting ? "begin" : "end"); }

        void add (const juce::String& event)
        {
            const juce::ScopedLock lock (guard);
            events.add (event);
        }

        juce::StringArray taken()
        {
            const juce::ScopedLock lock (guard);
            return events;
        }

        juce::CriticalSection guard;
        juce::StringArray events;
    };

    const struct { const char* name; float written, held; } cases[] {
        { "chorusType", 0.3f,  0.5f },
        { "stereo",     0.6f,  1.0f },
        { "rateSync",   0.52f, 10.0f / 18.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* parameter = parameterNamed (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);

        EditLog log;
        parameter->addListener (&log);
        parameter->setValue (c.written);
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);   // the host hands its pending writes over first
        juce::Thread::sleep (200);   // the announcer's turn, if it takes one
        parameter->removeListener (&log);

        // Every change inside a gesture, every gesture ended, and only the held step announced.
        const auto events = log.taken();
        int open = 0, changes = 0;
        for (const auto& event : events)
        {
            if (event == "begin")
                ++open;
            else if (event == "end")
                EXPECT_GE (--open, 0) << events.joinIntoString (", ");
            else
            {
                EXPECT_GT (open, 0) << event << " outside a gesture: " << events.joinIntoString (", ");
                EXPECT_EQ (event, "change " + juce::String (c.held));
                ++changes;
            }
        }

        EXPECT_EQ (open, 0) << events.joinIntoString (", ");
        EXPECT_GE (changes, 1);
        EXPECT_EQ (events[0], "begin");   // the host is told at once, within its own write
    }
}

TEST_F (HostState, DamagedFrameworkTrailerAppliesTheIntactStateOrNothing)
{
    // A VST3 component state is the plug-in's blob followed by the framework's trailer: a zero word, the
    // framework's private data (the host-bypass flag), that data's length as 8 bytes and "JUCEPrivateData".
    // A project file damaged there must not bring the host down, and may apply the intact product state
    // or nothing, never anything else.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock fresh;
    plugin->getStateInformation (fresh);
    const HostStateParts parts (fresh);
    const auto freshPluginState = parts.pluginState();
    const auto trailer = parts.frameworkTrailer();
    constexpr size_t magicSize = 15, lengthSize = 8;
    ASSERT_GT (trailer.getSize(), 2 * lengthSize + magicSize);
    ASSERT_EQ (std::memcmp (trailer.end() - magicSize, "JUCEPrivateData", magicSize), 0);

    const auto blob = blobOf (stateWithPaths());
    const auto joined = [&blob] (const juce::MemoryBlock& tail)
    {
        juce::MemoryBlock component (blob);
        component.append (tail.getData(), tail.getSize());
        return component;
    };

    const auto intact = parts.withComponentState (joined (trailer));
    plugin->setStateInformation (intact.getData(), (int) intact.getSize());
    const auto intendedPluginState = pluginStateOf (*plugin);
    ASSERT_NE (intendedPluginState, freshPluginState);

    struct Case { juce::String name; juce::MemoryBlock tail; };
    std::vector<Case> cases;

    for (size_t length : { (size_t) 0, (size_t) 1, lengthSize - 1, lengthSize, lengthSize + 1, trailer.getSize() / 2,
                           trailer.getSize() - magicSize - 1, trailer.getSize() - magicSize, trailer.getSize() - 1 })
        cases.push_back ({ "trailer cut to " + juce::String ((int) length) + " bytes", juce::MemoryBlock (trailer.getData(), length) });

    for (size_t index = 0; index < trailer.getSize(); ++index)
    {
        juce::MemoryBlock flipped (trailer);
        flipped[index] = (char) (flipped[index] ^ 0xa5);
        cases.push_back ({ "trailer byte " + juce::String ((int) index) + " flipped", flipped });
    }

    const auto lengthOffset = trailer.getSize() - magicSize - lengthSize;
    const auto fittingLength = (juce::uint64) (trailer.getSize() - 2 * lengthSize - magicSize);
    for (juce::uint64 length : { fittingLength + 1, (juce::uint64) (blob.getSize() + trailer.getSize()),
                                 (juce::uint64) 1 << 40, ~(juce::uint64) 0 })
    {
        juce::MemoryBlock pointingAway (trailer);
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
        pointingAway.copyFrom (&littleEndian, (int) lengthOffset, sizeof (littleEndian));
        cases.push_back ({ "length field " + juce::String (length), pointingAway });
    }

    juce::Random random (7351);
    for (int length : { 1, 16, 64, 500 })
    {
        juce::MemoryBlock noise ((size_t) length);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        cases.push_back ({ juce::String (length) + " random bytes", noise });

        noise.append ("JUCEPrivateData", magicSize);
        cases.push_back ({ juce::String (length) + " random bytes and the magic", noise });
    }

    for (const auto& damaged : cases)
    {
        SCOPED_TRACE (damaged.name);
        plugin->setStateInformation (fresh.getData(), (int) fresh.getSize());
        ASSERT_EQ (pluginStateOf (*plugin), freshPluginState);

        const auto hostState = parts.withComponentState (joined (damaged.tail));
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());

        const auto applied = pluginStateOf (*plugin);
        EXPECT_TRUE (applied == intendedPluginState || applied == freshPluginState);
    }
}
