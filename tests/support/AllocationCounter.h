#pragma once

namespace testsupport
{
// Counts the heap allocations (operator new) made by the calling thread while it lives.
// Every test executable links the counting operator new, so any test can watch a region.
class AllocationWatch
{
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    int count() const;

private:
    int start;
};
} // namespace testsupport
