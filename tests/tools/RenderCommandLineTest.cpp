/*
 * Runs CommandLine::parse on whole command lines and checks the request it builds or the error it
 * gives; no audio is rendered. The fixture lays out a small folder of inputs and passes it as the
 * working folder, so relative names resolve there. The tests follow the parser's work: user units
 * become parameter values from 0 to 1, wrong input is refused with a message and an exit status,
 * outputs are planned for each input, and options are laid over a preset.
 */
#include "CommandLine.h"

#include "plugin/PatchTestSupport.h"
#include "dsp/TempoSync.h"

#include <gtest/gtest.h>

namespace
{
    using P = ParameterTable::Index;
    using Action = CommandLine::Parsed::Action;

    /** A working folder with one mono and one stereo input, both real WAV files. */
    class RenderCommandLine : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The content is plain text on purpose: parsing may check that an input exists, but
            // must not open it as audio.
            for (auto* name : { "a.wav", "b.wav", "sub/a.flac" })
            {
                auto file = scratch.folder.getChildFile (name);
                file.getParentDirectory().createDirectory();
                ASSERT_TRUE (file.replaceWithText ("not checked until rendering"));
            }

            // A folder that bears the name of an output file. With taken as the output folder,
            // a.wav would be rendered to taken/a.wav, which cannot be replaced by a file.
            ASSERT_TRUE (scratch.folder.getChildFile ("taken/a.wav").createDirectory());
        }

        // Splits the line roughly as a shell would: at spaces, except within double quotes. The
        // tokens keep their quotes, so these are taken off afterwards. Empty tokens are dropped
        // because a row without options leaves a space at the start of its line.
        CommandLine::Parsed parse (const juce::String& commandLine) const
        {
            juce::StringArray args;
            args.addTokens (commandLine, " ", "\"");
            args.removeEmptyStrings();
            for (auto& arg : args)
                arg = arg.unquoted();

            return CommandLine::parse (args, scratch.folder);
        }

        // The test framework makes a new fixture for each test, so files written by one test are
        // not seen by another.
        ScratchFolder scratch;
    };
}

TEST_F (RenderCommandLine, SettingsInUserUnitsBecomeTheParameterValues)
{
    struct Row { const char* options; int index; float expected; };
    // The three types lie evenly on 0 to 1, so type 2 is (2 - 1) / 2 = 0.5. The 19 notes run from
    // 8/1 at 0 to 1/32T at 18, so 1/4, at place 8, is 8 / 18. Knobs from 0 to 10 are divided by
    // ten: 4.5 gives 0.45. Giving a rate in Hz also turns sync off, and giving a note turns it on.
    // Option and value may be joined by an equals sign, and the letter of a note may be in either
    // case.
    const Row rows[] {
        { "--type 1",          P::chorusType, 0.0f },
        { "--type 2",          P::chorusType, 0.5f },
        { "--type=3",          P::chorusType, 1.0f },
        { "--rate-hz 2",       P::rate,       0.5f },          // the knob's middle is 2 Hz
        { "--rate-hz 20",      P::rate,       1.0f },
        { "--rate-hz 0.8",     P::sync,       0.0f },
        { "--sync 1/4",        P::rateSync,   8.0f / 18.0f },
        { "--sync 8/1",        P::rateSync,   0.0f },
        { "--sync 1/32t",      P::rateSync,   1.0f },
        { "--sync 1/8D",       P::sync,       1.0f },
        { "--depth 4.5",       P::depth,      0.45f },
        { "--mix 10",          P::mix,        1.0f },
        { "--level=0",         P::level,      0.0f },
        { "--stereo on",       P::stereo,     1.0f },
        { "--stereo off",      P::stereo,     0.0f },
        { "--off",             P::onBypass,   0.0f },
        { "--set depth=0.33",  P::depth,      0.33f },
        { "",                  P::rate,       0.2f },          // untouched: the plug-in's default
    };

    for (const auto& row : rows)
    {
        const auto parsed = parse (juce::String (row.options) + " a.wav -o out.wav");
        ASSERT_EQ (parsed.action, Action::render) << row.options << ": " << parsed.error;
        EXPECT_NEAR (parsed.request.settings.values[(size_t) row.index], row.expected, 1.0e-6f) << row.options;
    }

    // The free rate maps back onto the Hz it was given, through the product's own rate curve.
    for (double hz : { 0.01, 0.35, 0.8, 5.5, 20.0 })
        EXPECT_NEAR (TempoSync::freeRateHz (UserUnits::rateValueForHz (hz)), hz, hz * 1.0e-5) << hz;

    EXPECT_EQ (parse ("--bpm 96 a.wav -o out.wav").request.settings.bpm, 96.0);
}

TEST_F (RenderCommandLine, WrongOptionsAndValuesAreRefusedWithTheAcceptedRange)
{
    struct Row { const char* commandLine; int exitCode; const char* message; };
    // Status 2 is for a command that is wrong in itself, 1 for one that is well formed but meets a
    // problem with a file, folder or preset. Numbers must be read to their end, so 1x is refused
    // and not taken as 1, and nan is refused although it parses as a number in many readers. A
    // value may start with a minus sign: -1 is reported as a depth out of range, not as an unknown
    // option.
    const Row rows[] {
        { "--type 4 a.wav -o o.wav",            2, "type \"4\" is not one of 1, 2 or 3" },
        { "--rate-hz 25 a.wav -o o.wav",        2, "outside 0.01 to 20 Hz" },
        { "--rate-hz 0 a.wav -o o.wav",         2, "outside 0.01 to 20 Hz" },
        { "--rate-hz 1x a.wav -o o.wav",        2, "outside 0.01 to 20 Hz" },
        { "--sync 1/5 a.wav -o o.wav",          2, "is not one of 8/1 4/1 2/1 1/1 1/2D 1/2 1/2T 1/4D 1/4 1/4T 1/8D 1/8 1/8T 1/16D 1/16 1/16T 1/32D 1/32 1/32T" },
        { "--depth -1 a.wav -o o.wav",          2, "depth \"-1\" is outside 0 to 10" },
        { "--mix nan a.wav -o o.wav",           2, "mix \"nan\" is outside 0 to 10" },
        { "--level 11 a.wav -o o.wav",          2, "level \"11\" is outside 0 to 10" },
        { "--stereo maybe a.wav -o o.wav",      2, "is not on or off" },
        { "--bpm 0 a.wav -o o.wav",             2, "outside 1 to 999 beats per minute" },
        { "--set wobble=1 a.wav -o o.wav",      2, "parameter \"wobble\" is not one of onBypass chorusType" },
        { "--set mix=2 a.wav -o o.wav",         2, "outside 0 to 1" },
        { "--wobble a.wav -o o.wav",            2, "unknown option \"--wobble\"" },
        { "a.wav -o o.wav --depth",             2, "--depth needs a value" },
        { "--off=1 a.wav -o o.wav",             2, "--off takes no value" },
        { "--rate-hz 1 --sync 1/4 a.wav -o o.wav", 2, "exclude each other" },
        { "-o o.wav",                           2, "no input files" },
        { "a.wav",                              2, "no output given" },
        { "--channels 3 a.wav -o o.wav",        2, "--channels \"3\" is not 1 or 2" },
        { "--bits 8 a.wav -o o.wav",            2, "--bits \"8\" is not 16, 24 or 32" },
        { "--bits 32 a.wav -o o.flac",          2, "FLAC files hold 16 or 24 bits, not 32" },
        { "--jobs 0 a.wav -o o.wav",            2, "--jobs \"0\" is outside 1 to 256" },
        { "a.wav -o o.mp3",                     2, "the name must end in .wav, .aif, .aiff or .flac" },
        { "--format ogg a.wav b.wav -o outs",   2, "--format \"ogg\" is not wav, aiff or flac" },
        { "--format flac a.wav -o o.wav",       2, "--format is for an output folder" },
        { "missing.wav -o o.wav",               1, "missing.wav\": no such file" },
        { "sub -o o.wav",                       1, "sub\": it is a folder" },
        { "a.wav -o b.wav",                     1, "b.wav\" exists; add --force to replace it" },
        { "a.wav -o a.wav --force",             1, "would replace its own input" },
        { "a.wav sub/a.flac -o outs",           1, "two inputs would both be rendered to" },
        { "a.wav -o taken",                     1, "a.wav\": it is a folder" },
        { "--preset missing.tzpr a.wav -o o.wav", 1, "cannot read the preset" },
        { "--preset a.wav a.wav -o o.wav",      1, "is not a Vireldo TZ7351 preset" },
    };

    for (const auto& row : rows)
    {
        const auto parsed = parse (row.commandLine);
        EXPECT_EQ (parsed.action, Action::fail) << row.commandLine;
        EXPECT_EQ (parsed.exitCode, row.exitCode) << row.commandLine;
        // Only part of the message is compared, so the wording around it may change freely.
        EXPECT_TRUE (parsed.error.contains (row.message)) << row.commandLine << "\n  said: " << parsed.error;
    }
}

TEST_F (RenderCommandLine, OutputsArePlannedAsAFileOrInsideAFolder)
{
    {
        const auto parsed = parse ("a.wav -o rendered.flac");
        ASSERT_EQ (parsed.action, Action::render) << parsed.error;
        // Fatal, since the next line indexes the list.
        ASSERT_EQ (parsed.request.tasks.size(), 1u);
        EXPECT_EQ (parsed.request.tasks[0].output, scratch.folder.getChildFile ("rendered.flac"));
    }
    {
        // Several inputs go into a folder, named after each input, as WAV unless --format says otherwise.
        const auto parsed = parse ("a.wav b.wav -o outs --format aiff");
        ASSERT_EQ (parsed.action, Action::render) << parsed.error;
        ASSERT_EQ (parsed.request.tasks.size(), 2u);
        EXPECT_EQ (parsed.request.tasks[1].input, scratch.folder.getChildFile ("b.wav"));
        EXPECT_EQ (parsed.request.tasks[1].output, scratch.folder.getChildFile ("outs/b.aiff"));
    }
    {
        // One input and a name ending in a separator: a folder too.
        const auto parsed = parse ("sub/a.flac -o outs/");
        ASSERT_EQ (parsed.action, Action::render) << parsed.error;
        // The output takes the input's name without its extension, so a.flac becomes a.wav, the
        // default format.
        EXPECT_EQ (parsed.request.tasks[0].output, scratch.folder.getChildFile ("outs/a.wav"));
    }
    {
        // b.wav exists, and the same command without --force is refused in the table above.
        const auto parsed = parse ("a.wav -o b.wav --force --quiet --channels 2 --bits 24 --jobs 3");
        ASSERT_EQ (parsed.action, Action::render) << parsed.error;
        EXPECT_TRUE (parsed.request.force);
        EXPECT_TRUE (parsed.request.quiet);
        EXPECT_EQ (parsed.request.outputChannels, 2);
        EXPECT_EQ (parsed.request.bitDepth, 24);
        EXPECT_EQ (parsed.request.jobs, 3);
    }

    // Help wins even though an unknown option follows it.
    EXPECT_EQ (parse ("--help --wobble").action, Action::showHelp);
    EXPECT_TRUE (CommandLine::helpText().contains ("--sync NOTE"));
}

TEST_F (RenderCommandLine, OptionsApplyOverThePresetWhateverTheirOrder)
{
    // The file counts the types from 0, so its 2 is the third type and becomes 2 / 2 = 1.0,
    // whereas --type 2 means the second and gives 0.5.
    ASSERT_TRUE (scratch.folder.getChildFile ("warm.tzpr").replaceWithText (
        presetText (valueElement ("chorusType", "2") + valueElement ("depth", "0.60000") + valueElement ("mix", "0.70000"))));

    // The option stands before the preset on purpose. Applied strictly from left to right, the
    // preset's 0.6 would overwrite the 0.9 asked for.
    const auto parsed = parse ("--depth 9 --preset warm.tzpr a.wav -o o.wav");
    ASSERT_EQ (parsed.action, Action::render) << parsed.error;

    const auto& values = parsed.request.settings.values;
    EXPECT_EQ (values[P::chorusType], 1.0f);            // from the preset
    EXPECT_NEAR (values[P::mix], 0.7f, 1.0e-6f);        // from the preset
    EXPECT_NEAR (values[P::depth], 0.9f, 1.0e-6f);      // the option wins
    EXPECT_EQ (values[P::level], 0.5f);                 // in neither: the default
    EXPECT_TRUE (parsed.warnings.isEmpty());

    ASSERT_TRUE (scratch.folder.getChildFile ("newer.tzpr").replaceWithText (presetText (valueElement ("depth", "0.10000"),
                                                                                         "audio.orvane.VireldoTZ7351", "1.1")));
    // A preset of a later version is still used, with one warning, rather than refused.
    const auto newer = parse ("--preset newer.tzpr a.wav -o o.wav");
    ASSERT_EQ (newer.action, Action::render) << newer.error;
    EXPECT_EQ (newer.warnings.size(), 1);

    // Another product's identifier is an error, even though the parameter name in the file is a
    // known one.
    ASSERT_TRUE (scratch.folder.getChildFile ("other.tzpr").replaceWithText (presetText (valueElement ("depth", "0.10000"), "com.other.Product")));
    EXPECT_TRUE (parse ("--preset other.tzpr a.wav -o o.wav").error.contains ("a preset of another product"));
}
