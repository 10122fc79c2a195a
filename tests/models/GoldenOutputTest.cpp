#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// Decimated output of each model for a fixed signal, so that any change to the sound is noticed and
// made on purpose. To refresh after an intended change, run the tests with VIRELDO_PRINT_GOLDEN=1
// and paste the printed tables below.

using namespace ModelTest;

namespace
{
enum Form { mono, stereo, stereoOn };

struct GoldenCase
{
    int model;          // 0 Ensemble, 1 Dimension, 2 Tribunal
    Form form;
    float sampleRate;
    float values[16];   // left output at 16 evenly spaced points over two seconds, then right if stereo
};

std::unique_ptr<ChorusModel> makeModel (int index)
{
    if (index == 0) return std::make_unique<CE2Chorus>();
    if (index == 1) return std::make_unique<DimensionCChorus>();
    return std::make_unique<TriChorus>();
}

/** Two partials with a swell on the left, a different mix on the right, with changes of depth,
    mix and rate part way through so that the ramps are covered too. */
std::vector<float> goldenRun (int modelIndex, Form form, float sampleRate)
{
    auto model = makeModel (modelIndex);
    prepareModel (*model, sampleRate, { { 6, form == stereoOn ? 1.0f : 0.0f }, { 3, 0.4f }, { 1, 0.35f } });

    const int length = (int) sampleRate * 2;
    std::vector<float> left ((size_t) length), right ((size_t) length);

    for (int n = 0; n < length; ++n)
    {
        const double t = n / (double) sampleRate;
        left[(size_t) n] = (float) (0.3 * std::sin (2.0 * 3.141592653589793 * 220.0 * t)
                                    + 0.2 * std::sin (2.0 * 3.141592653589793 * 1331.0 * t) * (0.5 + 0.5 * std::sin (4.4 * t)));
        right[(size_t) n] = (float) (0.25 * std::sin (2.0 * 3.141592653589793 * 330.0 * t + 1.0) + 0.1 * left[(size_t) n]);
    }

    const int block = 512;

    for (int start = 0; start < length; start += block)
    {
        const int n = std::min (block, length - start);

        if (start == length / 2)
        {
            for (auto [index, value] : { std::pair { 3, 0.9f }, { 4, 0.7f }, { 1, 0.6f } })
            {
                model->setParameter (index, value);
                model->parameterChanged (index);
            }
        }

        if (form == mono)
            model->processMono (left.data() + start, n);
        else
            model->processStereo (left.data() + start, right.data() + start, n);
    }

    std::vector<float> points;
    const int numPoints = form == mono ? 16 : 8;

    for (const auto* channel : { &left, &right })
    {
        for (int i = 0; i < numPoints; ++i)
            points.push_back ((*channel)[(size_t) ((length - 1) * (i + 1) / numPoints)]);

        if (form == mono)
            break;
    }

    return points;
}

const GoldenCase goldenCases[] {
#include "GoldenOutputData.inc"
};
}

TEST (GoldenOutput, ModelsSoundAsRecorded)
{
    if (std::getenv ("VIRELDO_PRINT_GOLDEN") != nullptr)
    {
        for (int model = 0; model < 3; ++model)
            for (Form form : { mono, stereo, stereoOn })
                for (float rate : { 44100.0f, 96000.0f })
                {
                    const auto points = goldenRun (model, form, rate);
                    std::printf ("    { %d, %s, %.1ff, {", model, form == mono ? "mono" : form == stereo ? "stereo" : "stereoOn", (double) rate);

                    for (size_t i = 0; i < points.size(); ++i)
                        std::printf ("%s %.9gf", i == 0 ? "" : ",", (double) points[i]);

                    std::printf (" } },\n");
                }

        GTEST_SKIP() << "printed the tables instead of comparing";
    }

    // 2e-6 of full scale: the tables are printed with nine significant digits, and the Windows build
    // (whose sin, exp and tanh are a bit or two apart from glibc's) lands at most 1.1e-7 from these
    // points, while a changed model moves them by far more.
    for (const auto& golden : goldenCases)
    {
        const auto points = goldenRun (golden.model, golden.form, golden.sampleRate);

        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR (points[i], golden.values[i], 2e-6f)
                << "model " << golden.model << " form " << golden.form << " at " << golden.sampleRate << " Hz, point " << i;
    }
}
