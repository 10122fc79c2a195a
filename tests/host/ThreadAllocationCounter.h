#pragma once

#include <cstddef>

/** Counts the heap allocations the calling thread makes while an instance is alive: every call of
    malloc, calloc, realloc and the aligned forms, hence also every operator new, from any library,
    including a plug-in loaded into this test program. (The real-host test binary takes these
    functions over; sanitizer builds keep their own, and then nothing is counted.) */
class ThreadAllocationCounter
{
public:
    ThreadAllocationCounter();
    ~ThreadAllocationCounter();

    /** Whether this build counts at all. */
    static bool isAvailable() noexcept;

    int count() const noexcept;

    /** The size of one of the first allocations counted (index below maxRecordedSizes), or 0. */
    std::size_t sizeOf (int index) const noexcept;
    static constexpr int maxRecordedSizes = 8;

    ThreadAllocationCounter (const ThreadAllocationCounter&) = delete;
    ThreadAllocationCounter& operator= (const ThreadAllocationCounter&) = delete;

private:
    int startCount;
};
