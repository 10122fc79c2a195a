#pragma once

#include <atomic>

/** Counts heap allocations made by the current thread while an instance is alive. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    int count() const;

private:
    int startCount;
};
