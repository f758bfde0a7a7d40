#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

void* operator new(std::size_t size)
{
    if (counting.load())
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace DspTest;

namespace
{
// Setting parameters and processing run on the audio thread.
TEST(SmoothedFilter, SettingAndProcessingAllocateNothing)
{
    SmoothedFilter filter(1024);
    filter.setParams(lowPassParams(chipRate, 1.0, 3900.0));
    StereoBuffer<float> floats(619);
    StereoBuffer<double> doubles(619);
    float* const* f = floats.channels();
    double* const* d = doubles.channels();

    // The counter itself sees allocations.
    counting = true;
    void* volatile probe = ::operator new(sizeof(double));
    ::operator delete(probe);
    counting = false;
    ASSERT_EQ(allocations.load(), 1);

    allocations = 0;
    counting = true;
    for (int block = 0; block < 20; ++block)
    {
        Dsp::Params p = filter.getParams();
        p[1] = block < 10 ? 1.0 : 6.0;
        p[2] = block % 3 == 0 ? 20000.0 : 3900.0;
        filter.setParams(p);
        filter.process(619, f);
        filter.process(619, d);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}
} // namespace
