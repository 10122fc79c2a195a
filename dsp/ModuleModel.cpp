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

void ModuleModel::setStereoMode (bool shouldBeStereo, bool mayAnnounce) noexcept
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

    // Posting takes the broadcaster's lock and allocates one message per listener. Only the caller
    // knows whether it runs on the audio thread (asking the message manager takes a lock too), so
    // it decides; a change it may not post is still recorded as announced.
    if (mayAnnounce)
        sendActionMessage (arrangementMessage);
}
