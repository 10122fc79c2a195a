#include "FuzzSupport.h"

// Host state from anywhere, as whole state and as current program. Reading must not crash or trip a
// sanitizer, must leave everything in range, and what it leaves must write out and read back to
// exactly the same state.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processors = FuzzProcessors::freshForInput();
    auto& processor = processors.first;
    auto& restored = processors.second;

    const int sizeInBytes = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
    processor.setStateInformation (data, sizeInBytes);
    processor.setCurrentProgramStateInformation (data, sizeInBytes);
    requireEverythingInRange (processor);

    const auto written = stateOf (processor);
    restored.setStateInformation (written.getData(), (int) written.getSize());
    require (stateOf (restored) == written, "state does not read back to itself");

    juce::MemoryBlock program;
    processor.getCurrentProgramStateInformation (program);
    restored.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
    require (stateOf (restored) == written, "current program does not read back to itself");
    return 0;
}
