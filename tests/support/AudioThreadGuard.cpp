#include "AudioThreadGuard.h"

#include <cstdlib>
#include <new>

#include <pthread.h>

#ifndef VIRELDO_AUDIO_THREAD_GUARD
 #define VIRELDO_AUDIO_THREAD_GUARD 0
#endif

namespace
{
    // Per thread, so that other threads (the test's message thread, a host's helpers) never count.
    thread_local int allocationsOnThisThread = 0;
    thread_local int releasesOnThisThread = 0;
    thread_local int locksOnThisThread = 0;
    thread_local int activeGuards = 0;

    inline void countAllocation() noexcept { if (activeGuards > 0) ++allocationsOnThisThread; }
    inline void countRelease() noexcept    { if (activeGuards > 0) ++releasesOnThisThread; }
}

#if VIRELDO_AUDIO_THREAD_GUARD
extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);
    void __real_free (void*);
    int __real_pthread_mutex_lock (pthread_mutex_t*);

    void* __wrap_malloc (std::size_t size)                  { countAllocation(); return __real_malloc (size); }
    void* __wrap_calloc (std::size_t count, std::size_t size) { countAllocation(); return __real_calloc (count, size); }
    void* __wrap_realloc (void* memory, std::size_t size)   { countAllocation(); return __real_realloc (memory, size); }

    void __wrap_free (void* memory)
    {
        if (memory != nullptr)
            countRelease();

        __real_free (memory);
    }

    int __wrap_pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (activeGuards > 0)
            ++locksOnThisThread;

        return __real_pthread_mutex_lock (mutex);
    }
}

namespace
{
    void* allocate (std::size_t size)
    {
        countAllocation();

        if (void* memory = __real_malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }

    void release (void* memory) noexcept
    {
        if (memory != nullptr)
            countRelease();

        __real_free (memory);
    }
}

void* operator new (std::size_t size)                        { return allocate (size); }
void* operator new[] (std::size_t size)                      { return allocate (size); }
void operator delete (void* memory) noexcept                 { release (memory); }
void operator delete[] (void* memory) noexcept               { release (memory); }
void operator delete (void* memory, std::size_t) noexcept    { release (memory); }
void operator delete[] (void* memory, std::size_t) noexcept  { release (memory); }
#endif

ScopedAudioThreadGuard::ScopedAudioThreadGuard()
    : startAllocations (allocationsOnThisThread), startReleases (releasesOnThisThread), startLocks (locksOnThisThread)
{
    ++activeGuards;
}

ScopedAudioThreadGuard::~ScopedAudioThreadGuard() { --activeGuards; }

bool ScopedAudioThreadGuard::isAvailable() noexcept { return VIRELDO_AUDIO_THREAD_GUARD != 0; }

int ScopedAudioThreadGuard::allocations() const noexcept { return allocationsOnThisThread - startAllocations; }
int ScopedAudioThreadGuard::releases() const noexcept    { return releasesOnThisThread - startReleases; }
int ScopedAudioThreadGuard::mutexLocks() const noexcept  { return locksOnThisThread - startLocks; }
