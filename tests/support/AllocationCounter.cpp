/*
 * Replaces the global operator new and delete with malloc and free, and counts per thread the
 * allocations made while at least one AllocationWatch lives; a watch reports how far that counter
 * has grown since it was made.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int watchers = 0;
thread_local int allocations = 0;

void* allocate(std::size_t size)
{
    if (watchers > 0)
        ++allocations;
    // A zero-size request asks malloc for one byte, so each new returns its own pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace testsupport
{
AllocationWatch::AllocationWatch() : start(allocations) { ++watchers; }
AllocationWatch::~AllocationWatch() { --watchers; }
int AllocationWatch::count() const { return allocations - start; }
} // namespace testsupport
