#include "FuzzSupport.h"
#include "plugin/PresetStorage.h"

// Preset file content from anywhere. Applying it must not crash or trip a sanitizer, must answer one
// of the documented result codes, must change nothing unless it loaded, and must leave every value
// in range; comparing it with the live values must not crash either.
//
// Every input starts from a fresh instance, so "nothing changed" means the fresh current program
// (a preset only ever touches the current program). Writing that program out for the comparison
// is the costly part, so it is done for every document that parsed but did not load, and for one
// in sixty-four of the texts the parser refused (the reader stops before touching anything).
static constexpr uint32_t refusalCheckOneIn = 64;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processors = FuzzProcessors::freshForInput();
    auto& processor = processors.first;

    const int result = PresetStorage::applyPresetText (processor, data, size);
    require (result == PatchResult::notAPatch || result == PatchResult::presetLoaded
             || result == PatchResult::otherProduct || result == PatchResult::newerVersion, "unknown result code");

    auto xml = PatchDocument::parse (data, size);

    if ((result == PatchResult::notAPatch || result == PatchResult::otherProduct)
        && (xml != nullptr || sampledByInput (data, size, refusalCheckOneIn)))
        require (currentProgramStateOf (processor) == processors.freshProgramState, "a preset that did not load changed the state");

    requireInRange (processor, chosenByInput (data, size, VireldoTZ7351AudioProcessor::numPrograms));

    if (xml != nullptr)
        processor.differsFromPatch (xml.release());

    return 0;
}
