#include "ModuleModel.h"

#include <algorithm>

void ModuleModel::process (float* left, float* right, int numSamples) noexcept
{
    if (numInputs == 1)
    {
        processMono (left, numSamples);
        std::copy (left, left + numSamples, right);
    }
    else if (numInputs == 2)
    {
        processStereo (left, right, numSamples);
    }
}

void ModuleModel::setStereoMode (bool shouldBeStereo) noexcept
{
    stereoOn = shouldBeStereo;

    if (numInputs != 1)
    {
        announcedArrangement = ! outputArrangement;
        return;
    }

    outputArrangement = shouldBeStereo;

    if (outputArrangement == announcedArrangement)
        return;

    announcedArrangement = outputArrangement;

    // Posting the announcement takes the broadcaster's lock and allocates one message per listener,
    // which the audio thread must never do. The stereo switch reaches a model on the audio thread
    // during playback, so there the announcement is recorded but not posted.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendActionMessage (arrangementMessage);
}
