#include "plugin/SavedPortValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using P = ParameterTable::Index;

    /** What one run after restoring `text` (as a state property: with its terminating zero) takes. */
    SavedPortValues::Restore restoreOf (const std::string& text)
    {
        SavedPortValues saved;
        saved.restored (text.c_str(), text.size() + 1);
        return saved.takeRestore();
    }
}

TEST (SavedPortValues, EveryValueComesBackBitForBit)
{
    // Values a host may leave in its ports: the knobs' steps, the rate's default on its curve, the ends,
    // a negative zero, a value far below any step and one beyond a range.
    const SavedPortValues::Values values { 1.0f, 3.0f, 0.352056205f, 18.0f, 6.5f, -0.0f, 1.0e-30f, 0.3f, 1.0e30f };
    const auto restore = restoreOf (SavedPortValues::toText (values));

    for (int index = 0; index < SavedPortValues::numPorts; ++index)
    {
        SCOPED_TRACE (index);
        const auto value = values[(size_t) index];
        EXPECT_TRUE (restore.isSavedValue (index, value));
        EXPECT_FALSE (restore.isSavedValue (index, std::nextafter (value, 100.0f)));
    }

    EXPECT_FALSE (restore.isSavedValue (P::mix, 0.0f));   // the sign of zero is kept
    EXPECT_FALSE (restore.isSavedValue (-1, 1.0f));
    EXPECT_FALSE (restore.isSavedValue (SavedPortValues::numPorts, 1.0f));
}

TEST (SavedPortValues, ReadsTheTextASessionHolds)
{
    // As written by the first version that saved them, and as a person may edit a preset file: any
    // order, Windows line ends, lines it cannot read are passed over (their ports have no saved value).
    struct Row { const char* name; std::string text; std::vector<std::pair<int, float>> saved; };
    const Row rows[] {
        { "as written", "onBypass 1\nchorusType 2\nrate 0.3520562\nrateSync 3\ndepth 8\nmix 5\nlevel 5\nstereo 0\nsync 1\n",
          { { P::onBypass, 1.0f }, { P::chorusType, 2.0f }, { P::rate, 0.352056205f }, { P::rateSync, 3.0f }, { P::depth, 8.0f },
            { P::mix, 5.0f }, { P::level, 5.0f }, { P::stereo, 0.0f }, { P::sync, 1.0f } } },
        { "other order, CR LF, no last line end", "depth 8\r\nonBypass 0", { { P::depth, 8.0f }, { P::onBypass, 0.0f } } },
        { "unknown symbols and case", "Depth 8\nvolume 3\ndepthx 4\nmix 2.5\n", { { P::mix, 2.5f } } },
        { "damaged numbers", "depth \ndepth 8x\nmix  4\nlevel 0x10\nrate 1e999\nsync 1\n", { { P::sync, 1.0f } } },
        { "no separator", "depth8\nmix\n\n\n", {} },
        { "empty", "", {} },
        { "cut in a number", "depth 6.", { { P::depth, 6.0f } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto restore = restoreOf (row.text);

        for (int index = 0; index < SavedPortValues::numPorts; ++index)
        {
            const auto expected = std::find_if (row.saved.begin(), row.saved.end(), [&] (const auto& saved) { return saved.first == index; });
            const auto value = expected != row.saved.end() ? expected->second : 0.0f;
            EXPECT_EQ (restore.isSavedValue (index, value), expected != row.saved.end()) << ParameterTable::nameOf (index);
        }
    }

    // The property's size counts to its end, a zero inside ends the text.
    SavedPortValues saved;
    const char text[] = "depth 8\n\0mix 3\n";
    saved.restored (text, sizeof (text));
    const auto restore = saved.takeRestore();
    EXPECT_TRUE (restore.isSavedValue (P::depth, 8.0f));
    EXPECT_FALSE (restore.isSavedValue (P::mix, 3.0f));
}

TEST (SavedPortValues, OneRunTakesARestoreAndALaterStateWithoutThemForgetsThem)
{
    const auto text = SavedPortValues::toText ({ 1.0f, 1.0f, 0.5f, 3.0f, 8.0f, 5.0f, 5.0f, 0.0f, 0.0f });
    SavedPortValues saved;
    EXPECT_FALSE (saved.takeRestore().isSavedValue (P::depth, 0.0f));   // nothing restored yet

    saved.restored (text.c_str(), text.size() + 1);
    EXPECT_TRUE (saved.takeRestore().isSavedValue (P::depth, 8.0f));
    EXPECT_FALSE (saved.takeRestore().isSavedValue (P::depth, 8.0f));   // the next run: a port set to 8 is a change

    // A state without them (an older version's, a program) right after one with them: none are saved.
    saved.restored (text.c_str(), text.size() + 1);
    saved.restored (nullptr, 0);
    EXPECT_FALSE (saved.takeRestore().isSavedValue (P::depth, 8.0f));
}

TEST (SavedPortValuesConcurrency, ARunTakesEachRestoreWhole)
{
    // The message thread restores two states in turn, one saved with every port at 1, one with every port
    // at 2, while the audio thread runs: whatever a run takes is one of them, never a mix of the two. Run
    // under ThreadSanitizer (scripts/test.sh) this proves the hand-over race-free.
    SavedPortValues::Values ones, twos;
    ones.fill (1.0f);
    twos.fill (2.0f);
    const auto textOfOnes = SavedPortValues::toText (ones), textOfTwos = SavedPortValues::toText (twos);

    SavedPortValues saved;
    std::atomic<bool> restoring { true };
    std::thread messageThread ([&]
    {
        for (int k = 0; k < 20000; ++k)
        {
            const auto& text = k % 2 == 0 ? textOfOnes : textOfTwos;
            saved.restored (text.c_str(), text.size() + 1);
        }
        restoring = false;
    });

    int taken = 0, mixed = 0;
    const auto run = [&]
    {
        const auto restore = saved.takeRestore();
        int matchingOnes = 0, matchingTwos = 0;
        for (int index = 0; index < SavedPortValues::numPorts; ++index)
        {
            matchingOnes += restore.isSavedValue (index, 1.0f) ? 1 : 0;
            matchingTwos += restore.isSavedValue (index, 2.0f) ? 1 : 0;
        }

        const auto whole = matchingOnes == SavedPortValues::numPorts || matchingTwos == SavedPortValues::numPorts;
        taken += whole ? 1 : 0;
        mixed += whole || matchingOnes + matchingTwos == 0 ? 0 : 1;
    };

    while (restoring)
        run();
    messageThread.join();
    run();   // the last restore, if no run took it yet

    EXPECT_EQ (mixed, 0);
    EXPECT_GT (taken, 0);
}
