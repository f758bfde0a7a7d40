#include "ProcessorFixture.h"
#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations made by the thread that is inside a watched region.
namespace
{
thread_local bool watching = false;
std::atomic<int> allocations { 0 };

void* allocate(std::size_t size)
{
    if (watching)
        ++allocations;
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

namespace
{
TEST_F(ProcessorFixture, ProcessingAllocatesNothing)
{
    prepare(44100.0, 512);
    const auto in = sine(440.0, 44100.0, 512);
    run(in, in, 512); // warm-up

    set("output_filtering", 1.0f);
    set("mono", 1.0f);
    set("dac_prescaler", 0.7f);
    juce::MidiBuffer midi;
    auto left = sine(440.0, 44100.0, 8192), right = left;
    float* channels[] = { left.data(), right.data() };
    watching = true;
    for (const int n : { 512, 1, 8192, 0, 300 })
    {
        juce::AudioBuffer<float> block(channels, 2, n);
        processor->processBlock(block, midi);
    }
    watching = false;
    EXPECT_EQ(allocations.load(), 0);
}
} // namespace
