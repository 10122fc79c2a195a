#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replacing the global allocation functions lets a test see any allocation made on the thread
// that processes audio. Only this test binary is affected.
namespace
{
    thread_local int allocationsOnThisThread = 0;
    thread_local int activeCounters = 0;
}

#if ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__)
namespace
{
    void* allocate (std::size_t size)
    {
        if (activeCounters > 0)
            ++allocationsOnThisThread;

        if (void* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                        { return allocate (size); }
void* operator new[] (std::size_t size)                      { return allocate (size); }
void operator delete (void* memory) noexcept                 { std::free (memory); }
void operator delete[] (void* memory) noexcept               { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept    { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept  { std::free (memory); }
#endif

ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationsOnThisThread) { ++activeCounters; }
ScopedAllocationCounter::~ScopedAllocationCounter() { --activeCounters; }
int ScopedAllocationCounter::count() const { return allocationsOnThisThread - startCount; }
