/*
 * Replaces the C allocation functions with versions that raise a counter and pass the request on
 * to glibc. A thread-local pointer selects the counter: a Scope aims it at its own count and puts
 * the earlier target back when it ends. In address and thread sanitizer builds the replacements
 * are left out, so a Scope's count stays at zero.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>

namespace
{
    // Constant-initialised, so reaching it from inside malloc needs no allocation itself.
    thread_local long* activeCounter = nullptr;

    inline void noteAllocation() noexcept
    {
        if (activeCounter != nullptr)
            ++*activeCounter;
    }
}

namespace AllocationCounter
{
    // Scopes on one thread nest like a stack, and an inner one's allocations are not added to the
    // outer. They must end in reverse order on the thread that made them, or the pointer is left
    // on the wrong counter.
    Scope::Scope() noexcept : previous (activeCounter)  { activeCounter = &allocations; }
    Scope::~Scope()                                      { activeCounter = previous; }

   #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    bool isAvailable() noexcept { return false; }
   #else
    bool isAvailable() noexcept { return true; }
   #endif
}

#if ! (defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__))

// glibc's own allocator under its exported internal names; the replacements below count and forward.
extern "C"
{
    void* __libc_malloc (size_t) noexcept;
    void* __libc_calloc (size_t, size_t) noexcept;
    void* __libc_realloc (void*, size_t) noexcept;
    void* __libc_memalign (size_t, size_t) noexcept;
    void __libc_free (void*) noexcept;

    void* malloc (size_t size) noexcept                 { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size) noexcept   { noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* pointer, size_t size) noexcept { noteAllocation(); return __libc_realloc (pointer, size); }
    void free (void* pointer) noexcept                  { __libc_free (pointer); }

    void* memalign (size_t alignment, size_t size) noexcept      { noteAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { noteAllocation(); return __libc_memalign (alignment, size); }
    void* valloc (size_t size) noexcept                          { noteAllocation(); return __libc_memalign (4096, size); }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        // The alignment must be a power of two no smaller than a pointer: 24 & 23 is 16, so 24 is
        // refused, while 32 & 31 is 0. A refused call is not counted and leaves *result alone.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

#endif
