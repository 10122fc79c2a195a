#pragma once

/** Counts the heap allocations made on the calling thread while a Scope lives. This test program replaces
    malloc and its relatives for the whole process, so a plug-in loaded into it is counted too, down to its
    own copy of JUCE and the C++ runtime's operator new. Other threads are not counted. */
namespace AllocationCounter
{
    /** False in sanitizer builds, which bring their own allocator. */
    bool isAvailable() noexcept;

    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope();

        long count() const noexcept { return allocations; }

    private:
        long allocations = 0;
        long* previous = nullptr;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };
}
