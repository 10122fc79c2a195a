#pragma once

/** Counts what a thread that processes audio must never do, for as long as an instance is alive:
    heap allocations, heap releases and mutex locks made by the current thread.

    operator new and delete are replaced in this test binary; malloc, calloc, realloc, free and
    pthread_mutex_lock are wrapped at link time (the linker's --wrap), which covers every call made
    from the product's code, the framework's modules and anything inlined from the standard
    library. Sanitizer builds bring their own allocator and lock interceptors, so there the guard
    is not built and isAvailable() answers false. */
class ScopedAudioThreadGuard
{
public:
    ScopedAudioThreadGuard();
    ~ScopedAudioThreadGuard();

    static bool isAvailable() noexcept;

    int allocations() const noexcept;
    int releases() const noexcept;
    int mutexLocks() const noexcept;

private:
    int startAllocations, startReleases, startLocks;
};
