#include "FuzzSupport.h"

// Host state from anywhere, as whole state and as current program. Every input is read by both
// readers and must not crash or trip a sanitizer, and must leave the current program and one
// program the input chooses in range. What a read leaves must also write out and read back to
// exactly the same state, and an input the readers refuse must change nothing.
//
// Writing a whole state costs several times as much as reading the input, so the checks that
// write run on a share of the inputs, chosen by the input's hash: a round trip on one input in
// eight (when it was read), the proof that a refused input changed nothing on one in sixty-four
// (a refusal happens before anything is touched). Over a run of tens of thousands of inputs that
// is still thousands of round trips of documents that were read.
static constexpr uint32_t roundTripOneIn = 8;
static constexpr uint32_t refusalCheckOneIn = 64;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processors = FuzzProcessors::freshForInput();
    auto& processor = processors.first;
    auto& restored = processors.second;

    const int sizeInBytes = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
    processor.setStateInformation (data, sizeInBytes);
    processor.setCurrentProgramStateInformation (data, sizeInBytes);
    requireInRange (processor, chosenByInput (data, size, VireldoTZ7351AudioProcessor::numPrograms));

    if (! sampledByInput (data, size, roundTripOneIn))
        return 0;

    if (PatchDocument::readStateBlob (data, sizeInBytes) == nullptr)
    {
        if (sampledByInput (data, size, refusalCheckOneIn))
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
