/*
 * Checks how the processor's whole state, or one program of it, travels through a binary blob and
 * back, and how the two channels of a program are switched and copied. Parameter calls act on the
 * active channel of the current program, so a test must select both before it reads or writes, and
 * storedValues leaves its program selected for the checks after it. Documents built by the helpers
 * or read from golden files go in through restoreState, and the results are compared as live
 * values, preset paths or a complete state written anew. Comparisons allow for a patch keeping
 * steps and five decimals.
 */
#include "PatchTestSupport.h"
#include "dsp/TempoSync.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
    using P = ParameterTable::Index;
    using Values = std::array<float, ParameterTable::count>;

    constexpr int numPrograms = VireldoTZ7351AudioProcessor::numPrograms;

    Values defaults()
    {
        Values v {};
        for (int i = 0; i < ParameterTable::count; ++i)
            v[(size_t) i] = ParameterTable::defaultOf (i);
        return v;
    }

    /** The stored values of one program and channel; leaves that program selected. */
    Values storedValues (VireldoTZ7351AudioProcessor& processor, int program, int channel)
    {
        // The program comes first because each program remembers its own active channel. Asked
        // before this line, getActiveChannel would give the channel of the program selected
        // earlier, and the restore at the end would put that onto this one.
        processor.setCurrentProgram (program);
        const int active = processor.getActiveChannel();
        processor.setActiveChannel (channel);

        Values v {};
        for (int i = 0; i < ParameterTable::count; ++i)
            v[(size_t) i] = processor.getParameter (i);

        // Puts the program's own channel back, so reading a channel does not change the state that
        // later checks compare.
        processor.setActiveChannel (active);
        return v;
    }

    // Without a tolerance the values may still differ by a few units in the last place, which is
    // what EXPECT_FLOAT_EQ allows.
    void expectValues (const Values& actual, const Values& expected, float tolerance = 0.0f)
    {
        for (int i = 0; i < ParameterTable::count; ++i)
        {
            SCOPED_TRACE (ParameterTable::nameOf (i));
            if (tolerance > 0.0f)
                EXPECT_NEAR (actual[(size_t) i], expected[(size_t) i], tolerance);
            else
                EXPECT_FLOAT_EQ (actual[(size_t) i], expected[(size_t) i]);
        }
    }

    /** What a value becomes in a patch: switches on or off, the model, the note row, five decimals
        (the last within the tolerance the comparisons allow). */
    Values quantised (Values v)
    {
        // Values between steps go up to the next one: chorusType 0.3 gives ceil(0.6) / 2 = 0.5,
        // and rateSync 0.2 gives ceil(3.6) / 18 = 4/18.
        v[P::chorusType] = std::ceil (2.0f * v[P::chorusType]) / 2.0f;
        v[P::rateSync] = std::ceil (18.0f * v[P::rateSync]) / 18.0f;
        // Anything above 0 switches on, so 0.3 becomes 1 and only 0 stays off.
        for (int i : { P::onBypass, P::stereo, P::sync })
            v[(size_t) i] = v[(size_t) i] > 0.0f ? 1.0f : 0.0f;
        return v;
    }

    // Rounding to five decimals moves a value by at most half of the last place, 0.000005.
    constexpr float fiveDecimals = 5.0e-6f;

    /** The steps the editor's A/B control performs through the processor. */
    void switchChannel (VireldoTZ7351AudioProcessor& processor, int channel)
    {
        // The channel must change before the loop, so that getParameter reads the newly selected
        // values. Writing each one back leaves it as it is, and the explicit notification is what
        // the host hears, once per parameter.
        processor.setActiveChannel (channel);
        for (int i = 0; i < ParameterTable::count; ++i)
        {
            const float value = processor.getParameter (i);
            processor.setParameter (i, value);
            processor.notifyParameterListeners (i, value);
        }
    }

    // Writes in index order to whichever channel is active at the time of the call.
    void writeValues (VireldoTZ7351AudioProcessor& processor, const Values& values)
    {
        for (int i = 0; i < ParameterTable::count; ++i)
            processor.setParameter (i, values[(size_t) i]);
    }

    // The defaults describe a document this processor accepts, with its first program selected. A
    // test changes only the attribute it is about.
    juce::String stateDocument (const juce::String& programs, const juce::String& activePreset = "0",
                                const juce::String& productId = "audio.orvane.VireldoTZ7351")
    {
        return "<orvanePatch version=\"1.0\"><DeviceName>Vireldo TZ7351</DeviceName><Properties deviceProductID=\""
             + productId + "\" deviceVersion=\"1.0.1\" presetVersion=\"1.0\" activePreset=\"" + activePreset + "\">"
             + programs + "</Properties></orvanePatch>";
    }

    // Every element says preset 0, and channelElement likewise says channel 0. The tests still
    // expect the second element to fill the second place, so it is the order in the document that
    // counts, not these attributes.
    juce::String programElement (const juce::String& activeChannel, const juce::String& channels)
    {
        return "<Preset preset=\"0\" activeChannel=\"" + activeChannel + "\">" + channels + "</Preset>";
    }

    juce::String channelElement (const juce::String& path, const juce::String& values = {})
    {
        return "<Channel channel=\"0\" presetPath=\"" + path + "\">" + values + "</Channel>";
    }

    /** A processor whose programs, channels, paths and selection all differ from a fresh one. */
    void makeDistinctive (VireldoTZ7351AudioProcessor& processor)
    {
        for (int program = 0; program < numPrograms; ++program)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                // Both selections come before the path and the values, which go to the current
                // program's active channel.
                processor.setCurrentProgram (program);
                processor.setActiveChannel (channel);
                processor.setActivePresetPath ("Bank " + juce::String (program) + "\\Sound " + juce::String (channel) + ".tzpr");

                // The remainder runs from 0 to 22, so the quotient covers 0 to 1 including both
                // ends. For program 1, channel A and depth, index 4, it is (19 + 0 + 20) % 23 =
                // 16, giving 16/22 or about 0.727. Stepped parameters then hold the step such a
                // value falls on.
                for (int i = 0; i < ParameterTable::count; ++i)
                    processor.setParameter (i, (float) ((program * 19 + channel * 7 + i * 5) % 23) / 22.0f);
            }

            // Odd programs end on channel B and even ones on A, so a restore that gives all
            // programs the same channel is caught.
            processor.setActiveChannel (program % 2);
        }

        // Program 7 is odd, so the selection that is left, program 7 on channel B, differs from a
        // fresh processor in both parts.
        processor.setCurrentProgram (7);
    }
}

//==============================================================================
TEST (PatchState, DefaultStateBlobHoldsTheGoldenDocumentOnOneLine)
{
    TestProcessor processor;

    // The second blob is built by a lambda called on the spot, because
    // getCurrentProgramStateInformation fills a block passed to it instead of returning one.
    for (const auto& [blob, golden] : { std::pair { stateOf (processor), "DefaultState.xml" },
                                        std::pair { [&processor] { juce::MemoryBlock b; processor.getCurrentProgramStateInformation (b); return b; }(),
                                                    "DefaultCurrentProgram.xml" } })
    {
        SCOPED_TRACE (golden);
        const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
        // Four bytes of magic, four of length and the closing zero make 9, so anything longer has
        // text in it. The assertion also protects the byte reads below.
        ASSERT_GT (blob.getSize(), 9u);

        // The length is stored with its lowest byte first and put together byte by byte, so the
        // test does not depend on the machine's byte order.
        const auto length = (juce::uint32) bytes[4] | (juce::uint32) bytes[5] << 8
                          | (juce::uint32) bytes[6] << 16 | (juce::uint32) bytes[7] << 24;
        EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
        // The length counts the text alone, without the 8-byte header and the final zero.
        EXPECT_EQ (length, blob.getSize() - 9);
        EXPECT_EQ (bytes[blob.getSize() - 1], 0);
        // The golden files are laid out over several lines for reading, while a blob holds a
        // single line, so the layout is removed before comparing.
        EXPECT_EQ (textOfBlob (blob), withoutLayout (testDataText (golden)));
    }
}

TEST (PatchState, GoldenDefaultStateBringsEveryProgramBackToTheDefaults)
{
    TestProcessor fresh, processor;
    // Starting from a filled processor means that anything the document fails to reset remains
    // visible.
    makeDistinctive (processor);

    restoreState (processor, blobOf (testDataText ("DefaultState.xml")));

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getActiveChannel(), 0);
    // Comparing complete states covers the programs and channels that are not selected, which the
    // parameter texts below cannot show.
    EXPECT_EQ (textOfBlob (stateOf (processor)), textOfBlob (stateOf (fresh)));
    for (int i = 0; i < ParameterTable::count; ++i)
        EXPECT_EQ (processor.getParameterText (i), fresh.getParameterText (i)) << ParameterTable::nameOf (i);
}

TEST (PatchState, ReadsTheVariedGoldenStateToItsValues)
{
    TestProcessor processor;
    restoreState (processor, blobOf (testDataText ("VariedState.xml")));

    // "activePreset" 1 with that program on channel B: the live values are program 1, channel B.
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (processor.getActiveChannel(), 1);
    EXPECT_EQ (processor.getParameterText (P::chorusType), "Type 3");
    EXPECT_EQ (processor.getParameterText (P::rate), "0.50");

    // A program is named after the preset path of its active channel, without folder and
    // extension. Program 0 is on A with "Pads\Warm Pad.tzpr", so it reads "Warm Pad", and program
    // 1 is on B.
    const juce::StringArray names { "Warm Pad", "NoExtension", "Init", "Init" };
    for (int program = 0; program < names.size(); ++program)
        EXPECT_EQ (processor.getProgramName (program), names[program]);

    struct Row { int program; int channel; const char* path; Values values; };
    // Values are listed in parameter index order. Note rows are written as a step over 18, the
    // form in which the processor holds them.
    const Row rows[] {
        { 0, 0, "Pads\\Warm Pad.tzpr",   { 0, 1.0f, 0.12345f, 7.0f / 18.0f,  0.98765f, 0.0f,  1.0f,     1, 1 } },
        { 0, 1, "Tom & Jerry.tzpr",      { 1, 0.5f, 0.5f,     0.0f,          0.25f,    0.75f, 0.33333f, 0, 1 } },
        { 1, 0, "Leads/Bright.tzpr",     { 1, 0.5f, 0.6f,     1.0f,          0.4f,     0.45f, 0.55f,    1, 0 } },
        { 1, 1, "NoExtension",           { 0, 1.0f, 0.05f,    12.0f / 18.0f, 0.15f,    0.35f, 0.65f,    0, 1 } },
        { 2, 0, "Init.tzpr",             { 1, 0.0f, 0.9f,     3.0f / 18.0f,  0.2f,     0.5f,  0.5f,     0, 0 } },
        { 2, 1, "Pads\\Sub\\Deep.tzpr",  { 1, 0.0f, 0.2f,     3.0f / 18.0f,  0.7f,     0.5f,  0.5f,     1, 0 } },
        { 5, 1, "Init.tzpr",             defaults() },   // not in the document: left as it was
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.program) + "/" + juce::String (row.channel));
        // This call also selects the row's program, which getPresetPath on the next line depends
        // on.
        expectValues (storedValues (processor, row.program, row.channel), row.values);
        EXPECT_EQ (processor.getPresetPath (row.channel), row.path);
    }

    // Programs 0 to 3 only: program 1 is on channel B, and the reads above put each program's own
    // channel back.
    const int activeChannels[] { 0, 1, 0, 0 };
    for (int program = 0; program < 4; ++program)
    {
        processor.setCurrentProgram (program);
        EXPECT_EQ (processor.getActiveChannel(), activeChannels[program]) << program;
    }
}

TEST (PatchState, WriteThenReadRestoresEveryProgramChannelPathAndSelection)
{
    TestProcessor source;
    makeDistinctive (source);

    // Values between the stored steps: the model and note row survive, the rest keeps five decimals.
    source.setCurrentProgram (3);
    source.setActiveChannel (1);
    // The processor already holds the first two as steps, 0.5 and 4/18, and stereo as on. Depth is
    // held in full and loses its last digits only in the document.
    source.setParameter (P::chorusType, 0.3f);
    source.setParameter (P::rateSync, 0.2f);
    source.setParameter (P::depth, 0.1234567f);
    source.setParameter (P::stereo, 0.3f);
    // Goes back to program 7, so that the saved selection is not the program just edited.
    source.setCurrentProgram (7);

    TestProcessor restored;
    restoreState (restored, stateOf (source));

    EXPECT_EQ (restored.getCurrentProgram(), 7);
    EXPECT_EQ (restored.getActiveChannel(), 1);
    // Writing the restored state again must give the same text, so a second save does not drift
    // from the first.
    EXPECT_EQ (textOfBlob (stateOf (restored)), textOfBlob (stateOf (source)));   // nothing lost or added

    for (int program = 0; program < numPrograms; ++program)
    {
        // Both processors have to be on the same program, because the active channel and the
        // preset paths are read for the current one.
        source.setCurrentProgram (program);
        restored.setCurrentProgram (program);
        EXPECT_EQ (restored.getActiveChannel(), source.getActiveChannel()) << program;
        EXPECT_EQ (restored.getProgramName (program), source.getProgramName (program));

        for (int channel = 0; channel < 2; ++channel)
        {
            SCOPED_TRACE (juce::String (program) + "/" + juce::String (channel));
            EXPECT_EQ (restored.getPresetPath (channel), source.getPresetPath (channel));

            // Only the expected side is quantised. The restored side must already hold the steps
            // by itself.
            expectValues (storedValues (restored, program, channel), quantised (storedValues (source, program, channel)), fiveDecimals);
        }
    }

    const auto quantised = storedValues (restored, 3, 1);
    EXPECT_FLOAT_EQ (quantised[P::chorusType], 0.5f);
    EXPECT_FLOAT_EQ (quantised[P::rateSync], 4.0f / 18.0f);
    EXPECT_FLOAT_EQ (quantised[P::depth], 0.12346f);
    EXPECT_FLOAT_EQ (quantised[P::stereo], 1.0f);
}

// A host writes any value in 0..1, reads back what the processor holds, saves, changes things and
// restores: it must read back exactly what it read before saving (the continuous values within the
// five decimals a patch keeps), and the model and the switches must be the ones that played.
TEST (PatchState, EveryValueAHostReadsComesBackFromASavedState)
{
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated.
    juce::Random random (7351);

    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        TestProcessor processor;
        Values read {};
        juce::StringArray texts;

        for (int i = 0; i < ParameterTable::count; ++i)
        {
            processor.setParameter (i, random.nextFloat());
            // The value is read back instead of using the random number, since a stepped parameter
            // holds its step and not what was written.
            read[(size_t) i] = processor.getParameter (i);
            texts.add (processor.getParameterText (i));
        }

        const auto saved = stateOf (processor);
        // New random values replace the saved ones, so the checks below cannot pass on values that
        // were simply left in place.
        for (int i = 0; i < ParameterTable::count; ++i)
            processor.setParameter (i, random.nextFloat());
        restoreState (processor, saved);

        for (int i = 0; i < ParameterTable::count; ++i)
        {
            SCOPED_TRACE (ParameterTable::nameOf (i));
            // Steps must come back bit for bit, because hosts compare them with the values they
            // read before. Continuous values may lose what lies beyond five decimals.
            if (ParameterTable::numStepsOf (i) > 0)
                EXPECT_EQ (processor.getParameter (i), read[(size_t) i]);
            else
                EXPECT_NEAR (processor.getParameter (i), read[(size_t) i], fiveDecimals);

            EXPECT_EQ (processor.getParameterText (i), texts[i]);   // "On"/"Off", the type, the value
        }
    }
}

TEST (PatchState, SteppedParametersAreDeclaredToHostsWithTheirStepCounts)
{
    TestProcessor processor;
    struct Row { int index; int steps; };
    // The count includes both ends: rateSync has 18 intervals from 0 to 1 and so 19 steps.
    for (const auto row : { Row { P::onBypass, 2 }, Row { P::chorusType, 3 }, Row { P::rateSync, 19 },
                            Row { P::stereo, 2 }, Row { P::sync, 2 } })
    {
        SCOPED_TRACE (ParameterTable::nameOf (row.index));
        EXPECT_TRUE (processor.isParameterDiscrete (row.index));
        EXPECT_EQ (processor.getParameterNumSteps (row.index), row.steps);

        // Every step a host may send is a value the processor keeps as it is.
        for (int step = 0; step < row.steps; ++step)
        {
            // Dividing by one less than the count puts the last step exactly on 1. For chorusType
            // the three values are 0, 0.5 and 1.
            const float value = (float) step / (float) (row.steps - 1);
            processor.setParameter (row.index, value);
            EXPECT_EQ (processor.getParameter (row.index), value);
        }
    }

    for (const int continuous : { P::rate, P::depth, P::mix, P::level })
    {
        EXPECT_FALSE (processor.isParameterDiscrete (continuous));
        EXPECT_EQ (processor.getParameterNumSteps (continuous), juce::AudioProcessor::getDefaultNumParameterSteps());
    }

    // Between the steps, the value held is the step that plays, and the host is told so.
    HostNotifications host (processor);
    // Announcing once and clearing the list removes whatever the writes above left to tell, so
    // only the four writes below can show up.
    processor.announceHeldValues();
    host.changes.clear();

    processor.setParameter (P::onBypass, 0.25f);
    EXPECT_EQ (processor.getParameter (P::onBypass), 1.0f);
    processor.setParameter (P::chorusType, 0.3f);
    EXPECT_EQ (processor.getParameter (P::chorusType), 0.5f);
    // 0.5001 times 18 is 9.0018, just past row 9, so row 10 is held.
    processor.setParameter (P::rateSync, 0.5001f);
    EXPECT_EQ (processor.getParameter (P::rateSync), TempoSync::noteValue (10));
    processor.setParameter (P::stereo, 1.0f);   // on a step: nothing to tell

    processor.announceHeldValues();
    const std::vector<std::pair<int, float>> told { { P::onBypass, 1.0f }, { P::chorusType, 0.5f },
                                                    { P::rateSync, TempoSync::noteValue (10) } };
    // One entry per adjusted parameter, in index order and with the held value, not the one that
    // was written.
    EXPECT_EQ (host.changes, told);
}

TEST (PatchState, CurrentProgramBlobMovesOneProgramWithBothChannels)
{
    TestProcessor source;
    makeDistinctive (source);
    source.setCurrentProgram (4);
    // Program 4 is even and was left on channel A, so choosing B shows that the active channel
    // travels with the program.
    source.setActiveChannel (1);
    const auto channelA = storedValues (source, 4, 0);
    const auto channelB = storedValues (source, 4, 1);

    juce::MemoryBlock blob;
    source.getCurrentProgramStateInformation (blob);

    TestProcessor target;
    // The blob is read into the program selected at that moment, here 9, whatever number it had in
    // the source.
    target.setCurrentProgram (9);
    target.setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (target.getCurrentProgram(), 9);
    EXPECT_EQ (target.getActiveChannel(), 1);
    EXPECT_EQ (target.getPresetPath (0), "Bank 4\\Sound 0.tzpr");
    EXPECT_EQ (target.getPresetPath (1), "Bank 4\\Sound 1.tzpr");
    // The name follows channel B's path, as B is the channel that came in as active.
    EXPECT_EQ (target.getProgramName (9), "Sound 1");
    EXPECT_EQ (target.getParameterText (P::depth), source.getParameterText (P::depth));
    expectValues (storedValues (target, 9, 0), quantised (channelA), fiveDecimals);
    expectValues (storedValues (target, 9, 1), quantised (channelB), fiveDecimals);
    expectValues (storedValues (target, 4, 0), defaults());   // the program it came from elsewhere stays
}

TEST (PatchState, PartialAndOddStatesReadAsFarAsTheyGo)
{
    const auto defaultChannel = channelElement ("Init.tzpr");

    struct Row
    {
        const char* what;
        juce::String document;
        int program, activeChannel;
        std::vector<std::pair<int, float>> liveValues;
    };

    juce::String fifteenPrograms;
    // Depth rises by 0.05 with each program, so the value tells which one was read: 11 / 20 = 0.55
    // can only be the twelfth.
    for (int i = 0; i < 15; ++i)
        fifteenPrograms << programElement ("0", channelElement ("P" + juce::String (i) + ".tzpr", valueElement ("depth", juce::String (i / 20.0))));

    // Bad text costs a value its precision or its place but never the document. Text with no
    // leading number, such as "abc", reads as 0, while "nan" takes the default, 0.2 for rate.
    // Minus infinity counts as merely out of range and ends at 0.
    const Row rows[] {
        { "activePreset naming no program selects program 0 on channel A",
          stateDocument (programElement ("1", defaultChannel + defaultChannel), "99"), 0, 0, {} },
        { "activeChannel above 1 is channel B",
          stateDocument (programElement ("7", defaultChannel + channelElement ("B.tzpr", valueElement ("mix", "0.9")))), 0, 1, { { P::mix, 0.9f } } },
        { "negative activeChannel is channel A",
          stateDocument (programElement ("-3", defaultChannel + defaultChannel)), 0, 0, {} },
        { "activeChannel that is no number is channel A",
          stateDocument (programElement ("B", defaultChannel + defaultChannel)), 0, 0, {} },
        { "values outside 0..1 are clamped, numbers read from the start of the text",
          stateDocument (programElement ("0", channelElement ("X.tzpr",
              valueElement ("chorusType", "2.7") + valueElement ("rate", "-1") + valueElement ("depth", "1e9")
              + valueElement ("mix", "abc") + valueElement ("level", "  0.25xyz") + valueElement ("rateSync", "-4")))),
          0, 0, { { P::chorusType, 1.0f }, { P::rate, 0.0f }, { P::depth, 1.0f }, { P::mix, 0.0f }, { P::level, 0.25f }, { P::rateSync, 0.0f } } },
        { "a value that is not a number takes the default",
          stateDocument (programElement ("0", channelElement ("X.tzpr", valueElement ("rate", "nan") + valueElement ("depth", "-inf")))),
          0, 0, { { P::rate, 0.2f }, { P::depth, 0.0f } } },
        { "switches are on only for the exact text true",
          stateDocument (programElement ("0", channelElement ("X.tzpr",
              "<Value property=\"onBypass\" type=\"boolean\">TRUE</Value><Value property=\"stereo\" type=\"boolean\">\n true \n</Value>"))),
          0, 0, { { P::onBypass, 0.0f }, { P::stereo, 1.0f } } },
        { "unknown properties and property names in other capitals are skipped",
          stateDocument (programElement ("0", channelElement ("X.tzpr", valueElement ("Depth", "0.9") + valueElement ("colour", "0.9")))),
          0, 0, { { P::depth, 0.2f } } },
        { "fifteen programs: the first twelve are read", stateDocument (fifteenPrograms, "11"), 11, 0, { { P::depth, 0.55f } } },
        { "three channels: the first two are read",
          stateDocument (programElement ("1", defaultChannel + channelElement ("B.tzpr", valueElement ("mix", "0.8"))
                                             + channelElement ("C.tzpr", valueElement ("mix", "0.1")))),
          0, 1, { { P::mix, 0.8f } } },
        { "text between the elements is not a program",
          stateDocument ("stray text " + programElement ("1", defaultChannel + channelElement ("B.tzpr", valueElement ("mix", "0.8")))),
          0, 1, { { P::mix, 0.8f } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TestProcessor processor;
        // Starting on program 3 makes sure that ending on program 0 or 11 is the document's doing.
        processor.setCurrentProgram (3);
        restoreState (processor, blobOf (row.document));

        EXPECT_EQ (processor.getCurrentProgram(), row.program);
        EXPECT_EQ (processor.getActiveChannel(), row.activeChannel);
        // Each row lists only the values it is about. An empty list checks the selection alone.
        for (const auto& [index, value] : row.liveValues)
            EXPECT_FLOAT_EQ (processor.getParameter (index), value) << ParameterTable::nameOf (index);
    }
}

TEST (PatchState, MissingValuesLeaveTheStoredOnesAsTheyWere)
{
    TestProcessor processor;
    makeDistinctive (processor);
    // Taken from channel B of program 0, the channel that is given a single value below. The call
    // also leaves program 0 selected.
    const auto before = storedValues (processor, 0, 1);

    // Channel A brings a path and no values, channel B a path and depth only.
    restoreState (processor, blobOf (stateDocument (programElement ("1", channelElement ("A.tzpr")
                                                                   + channelElement ("B.tzpr", valueElement ("depth", "0.5"))))));

    // The other eight values must stay as makeDistinctive left them, not fall back to the
    // defaults.
    auto expected = before;
    expected[P::depth] = 0.5f;
    expectValues (storedValues (processor, 0, 1), expected);
    EXPECT_EQ (processor.getPresetPath (1), "B.tzpr");
    EXPECT_EQ (processor.getProgramName (1), "Sound 1");   // programs the document does not hold keep their paths
}

TEST (PatchState, UnreadableOrForeignHostDataChangesNothing)
{
    const auto golden = testDataText ("DefaultState.xml");
    const auto goldenBlob = blobOf (golden);

    auto truncated = goldenBlob;
    // The length field still states the full size, which now reaches past the end of the data.
    truncated.setSize (goldenBlob.getSize() / 2);

    auto wrongMagic = goldenBlob;
    // Index 3 is the last byte of the magic, so a comparison that stops early would miss it.
    static_cast<char*> (wrongMagic.getData())[3] = '?';

    auto zeroLength = goldenBlob;
    // Clears the length only. The text behind it stays intact, but the blob claims to have none.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

    // Otherwise a good document, so only its depth refuses it.
    const auto deep = golden.replace ("<DeviceName>", "<DeviceName>" + juce::String::repeatedString ("<b>", 200)
                                                                     + juce::String::repeatedString ("</b>", 200));

    // The path alone fills the whole text limit, so the markup around it pushes the document over.
    const juce::String hugePath (juce::String::repeatedString ("x", (int) PatchDocument::maxTextBytes));

    // 0xf0 starts a four-byte UTF-8 sequence, and the data ends right after it. A decoder that
    // trusted the lead byte would read past the end.
    const juce::uint8 badUtf8[] { '<', 'o', 'r', 'v', 'a', 'n', 'e', 'P', 'a', 't', 'c', 'h', '>', 0xf0 };
    juce::MemoryBlock badUtf8Blob ("VC2!", 4);
    // The blob is put together by hand to end on that byte, without a closing zero. The text is 14
    // bytes, so the lowest length byte holds it all and the other three are 0.
    const juce::uint8 badLength[] { sizeof (badUtf8), 0, 0, 0 };
    badUtf8Blob.append (badLength, 4);
    badUtf8Blob.append (badUtf8, sizeof (badUtf8));

    const std::pair<const char*, juce::MemoryBlock> rows[] {
        { "empty", {} },
        { "header only", juce::MemoryBlock (goldenBlob.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "length 0", zeroLength },
        { "truncated", truncated },
        { "not XML", blobOf ("Vireldo TZ7351 state") },
        { "another root", blobOf (golden.replace ("orvanePatch", "otherPatch")) },
        { "another product", blobOf (golden.replace ("audio.orvane.VireldoTZ7351", "audio.orvane.Other")) },
        { "deeply nested", blobOf (deep) },
        { "enormous", blobOf (stateDocument (programElement ("0", channelElement (hugePath)))) },
        { "invalid UTF-8 at the end", badUtf8Blob },
        { "document type with entities", blobOf ("<!DOCTYPE p [<!ENTITY a \"x\">]>" + golden) },
    };

    TestProcessor processor;
    makeDistinctive (processor);
    // One snapshot and one processor serve all rows, because no row may change anything. A change
    // made by one row would also fail the rows after it.
    const auto before = stateOf (processor);

    for (const auto& [what, blob] : rows)
    {
        SCOPED_TRACE (what);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        // The same data goes to both readers, as the reader for a single program has to refuse it
        // too.
        processor.setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (stateOf (processor), before);
    }
}

TEST (PatchState, RestoreTellsTheHostEveryLiveValue)
{
    TestProcessor processor;
    HostNotifications host (processor);

    restoreState (processor, blobOf (testDataText ("VariedState.xml")));

    for (int i = 0; i < ParameterTable::count; ++i)
    {
        // At least one notification is needed before the search below, which would otherwise
        // return the end iterator and be dereferenced.
        ASSERT_GE (host.countFor (i), 1) << ParameterTable::nameOf (i);
        // Searching from the back finds the latest notification, the one a host is left with if a
        // parameter was announced more than once.
        const auto last = std::find_if (host.changes.rbegin(), host.changes.rend(), [i] (const auto& c) { return c.first == i; });
        EXPECT_FLOAT_EQ (last->second, processor.getParameter (i)) << ParameterTable::nameOf (i);
    }
}

//==============================================================================
TEST (ChannelSwitch, SwitchingToBAndBackBringsTheValuesOfABack)
{
    TestProcessor processor;
    const Values a { 1.0f, 0.0f, 0.3f, 5.0f / 18.0f, 0.4f, 0.6f, 0.7f, 1.0f, 0.0f };
    const Values b { 0.0f, 1.0f, 0.9f, 9.0f / 18.0f, 0.1f, 0.2f, 0.3f, 0.0f, 1.0f };
    writeValues (processor, a);
    processor.setActiveChannel (1);
    writeValues (processor, b);
    // Channel A is selected and announced before the listener is attached, so the counts below
    // cover exactly the two switches that follow.
    processor.setActiveChannel (0);
    switchChannel (processor, 0);

    HostNotifications host (processor);
    switchChannel (processor, 1);
    EXPECT_EQ (processor.getParameterText (P::rate), "9.00");
    switchChannel (processor, 0);

    // One notification for the switch to B and one for the way back, even for a value that stays
    // the same.
    for (int i = 0; i < ParameterTable::count; ++i)
        EXPECT_EQ (host.countFor (i), 2) << ParameterTable::nameOf (i);
    EXPECT_EQ (processor.getParameterText (P::rate), "3.00");
    EXPECT_EQ (processor.getParameterText (P::chorusType), "Type 1");
    // The values of A must survive the trip, since each switch writes the live values back into
    // the channel it has just selected.
    expectValues (storedValues (processor, 0, 0), a);
}

TEST (ChannelSwitch, CopyingOverwritesOnlyTheOtherChannelsValues)
{
    // Both directions are tried, because a copy that mixed up source and target could pass in one
    // of them by accident.
    for (int active : { 0, 1 })
    {
        SCOPED_TRACE (active == 0 ? "A onto B" : "B onto A");
        TestProcessor processor;
        makeDistinctive (processor);
        processor.setCurrentProgram (2);
        switchChannel (processor, active);

        const int other = 1 - active;
        // All of these are read before the copy. The path and text are what must stay, and the
        // source values are what the other channel must hold afterwards.
        const auto source = storedValues (processor, 2, active);
        const auto otherPath = processor.getPresetPath (other);
        const auto liveText = processor.getParameterText (P::depth);

        {
            // The inner block limits the listener to the copy alone. The target is not the live
            // channel, so the host has nothing to hear.
            HostNotifications host (processor);
            processor.copyChannel (active, other);
            EXPECT_TRUE (host.changes.empty());
        }

        EXPECT_EQ (processor.getParameterText (P::depth), liveText);
        // Only values are copied: the other channel keeps the path of the preset it was loaded
        // from.
        EXPECT_EQ (processor.getPresetPath (other), otherPath);
        expectValues (storedValues (processor, 2, other), source);
    }
}
