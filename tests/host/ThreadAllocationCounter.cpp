#include "ThreadAllocationCounter.h"

#include <cerrno>
#include <cstdint>

// The allocation functions are taken over in the executable, so that every library in the process
// (the plug-in's too, whose calls the dynamic linker binds to the executable first) goes through
// them. They count, then hand over to the C library's own allocator under its internal names;
// free stays the C library's, since every block still comes from its heap.
namespace
{
    thread_local int activeCounters = 0;
    thread_local int allocations = 0;
    thread_local int firstRecorded = 0;   // the allocation the newest counter started at
    thread_local std::size_t recordedSizes[ThreadAllocationCounter::maxRecordedSizes] {};

    inline void noteAllocation (std::size_t size) noexcept
    {
        if (activeCounters == 0)
            return;

        const int slot = allocations - firstRecorded;
        if (slot < ThreadAllocationCounter::maxRecordedSizes)
            recordedSizes[slot] = size;

        ++allocations;
    }
}

#if ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__)
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size)
    {
        noteAllocation (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        noteAllocation (size);
        return __libc_realloc (memory, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteAllocation (size);
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

bool ThreadAllocationCounter::isAvailable() noexcept { return true; }
#else
bool ThreadAllocationCounter::isAvailable() noexcept { return false; }
#endif

ThreadAllocationCounter::ThreadAllocationCounter() : startCount (allocations)
{
    firstRecorded = allocations;
    ++activeCounters;
}

ThreadAllocationCounter::~ThreadAllocationCounter() { --activeCounters; }

int ThreadAllocationCounter::count() const noexcept { return allocations - startCount; }

std::size_t ThreadAllocationCounter::sizeOf (int index) const noexcept
{
    return index >= 0 && index < count() && index < maxRecordedSizes && startCount == firstRecorded ? recordedSizes[index] : 0;
}
