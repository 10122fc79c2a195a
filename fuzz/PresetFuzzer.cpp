#include "FuzzSupport.h"
#include "plugin/PresetStorage.h"

// Preset file content from anywhere. Applying it must not crash or trip a sanitizer, must answer one
// of the documented result codes, must change nothing unless it loaded, and must leave every value
// in range; comparing it with the live values must not crash either.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzProcessors::freshForInput().first;

    // A preset only ever touches the current program; comparing that program is enough to see
    // that nothing changed.
    const auto before = currentProgramStateOf (processor);

    const int result = PresetStorage::applyPresetText (processor, data, size);
    require (result == PatchResult::notAPatch || result == PatchResult::presetLoaded
             || result == PatchResult::otherProduct || result == PatchResult::newerVersion, "unknown result code");

    if (result == PatchResult::notAPatch || result == PatchResult::otherProduct)
        require (currentProgramStateOf (processor) == before, "a preset that did not load changed the state");

    requireInRange (processor, chosenByInput (data, size, VireldoTZ7351AudioProcessor::numPrograms));

    if (auto xml = PatchDocument::parse (data, size))
        processor.differsFromPatch (xml.release());

    return 0;
}
