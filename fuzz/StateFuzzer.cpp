#include "FuzzSupport.h"

// Host state from anywhere, as whole state and as current program. Reading must not crash or trip a
// sanitizer, must leave everything in range, and what it leaves must write out and read back to
// exactly the same state.
//
// Writing and reading back a whole state costs far more than reading most inputs, so it is done
// where it can find something: after a document was actually read. An input both readers refuse
// must leave the fresh state, which every 64th such input proves.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processors = FuzzProcessors::freshForInput();
    auto& processor = processors.first;
    auto& restored = processors.second;

    const int sizeInBytes = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
    processor.setStateInformation (data, sizeInBytes);
    processor.setCurrentProgramStateInformation (data, sizeInBytes);
    requireInRange (processor, chosenByInput (data, size, VireldoTZ7351AudioProcessor::numPrograms));

    if (PatchDocument::readStateBlob (data, sizeInBytes) == nullptr)
    {
        static int refused = 0;
        if (refused++ % 64 == 0)
            require (stateOf (processor) == processors.freshState, "a refused state changed something");

        return 0;
    }

    const auto written = stateOf (processor);
    restored.setStateInformation (written.getData(), (int) written.getSize());
    require (stateOf (restored) == written, "state does not read back to itself");

    // Both hold the same programs now, so their current programs must write the same document.
    const auto program = currentProgramStateOf (processor);
    restored.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
    require (currentProgramStateOf (restored) == program, "current program does not read back to itself");
    return 0;
}
