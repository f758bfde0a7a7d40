/*
 * Verifies that a smoothed filter, once built, allocates nothing while its parameters are re-set
 * and float and double blocks are processed. The allocation watch is first shown to register a
 * single raw new.
 */
#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include "AllocationCounter.h"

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

    {
        // The counter itself sees allocations.
        testsupport::AllocationWatch probeWatch;
        // The volatile pointer keeps the compiler from removing the new/delete pair, so a count of
        // one proves the watch sees raw allocations.
        void* volatile probe = ::operator new(sizeof(double));
        ::operator delete(probe);
        ASSERT_EQ(probeWatch.count(), 1);
    }

    testsupport::AllocationWatch watch;
    for (int block = 0; block < 20; ++block)
    {
        Dsp::Params p = filter.getParams();
        p[1] = block < 10 ? 1.0 : 6.0;
        p[2] = block % 3 == 0 ? 20000.0 : 3900.0;
        filter.setParams(p);
        filter.process(619, f);
        filter.process(619, d);
    }
    EXPECT_EQ(watch.count(), 0);
}
} // namespace
