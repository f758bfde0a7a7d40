/*
 * Tests the sample queue: oldest samples come out first, zeros go ahead of the queued samples when
 * a pull asks for more than is queued, the newest samples are lost when it is full, and a
 * zero-slot queue drops and pulls nothing else. A randomised run drives the ring and
 * ShiftingQueue, a model that moves every sample on each push, with the same pushes and pulls.
 * After every operation it compares the pulled samples, sizes and drop counts.
 */
#include "SampleFifo.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
std::vector<float> pullFrom(SampleFifo& fifo, unsigned long count)
{
    // Prefilled with -9 so any slot the pull fails to write shows up in the comparison.
    std::vector<float> out(count, -9.0f);
    fifo.pull(out.data(), count);
    return out;
}

void pushRun(SampleFifo& fifo, float first, int count)
{
    for (int i = 0; i < count; ++i)
        fifo.push(first + static_cast<float>(i));
}

// The queue as first drawn up: the queued samples sit at the top of the array, and every
// push moves them all down one slot.
struct ShiftingQueue
{
    // head equal to slots means empty; the queued samples always occupy data[head] up to
    // data[capacity - 1], oldest first.
    explicit ShiftingQueue(uint32_t slots) : data(slots, 0.0f), head(slots), capacity(slots) {}

    void push(float x)
    {
        // With head at 0 every slot is taken, so the new sample is counted and lost, keeping the
        // oldest as the ring does.
        if (head == 0)
        {
            ++dropped;
            return;
        }
        // Moves each queued sample down one slot to free the last slot for the newest.
        for (uint32_t j = head; j < capacity; ++j)
            data[j - 1] = data[j];
        data[capacity - 1] = x;
        --head;
    }

    void pull(float* output, unsigned long count)
    {
        const unsigned long avail = capacity - head;
        unsigned long k = 0;
        // On underrun the first count - avail outputs are zeros, e.g. 2 queued and 5 pulled gives
        // 0, 0, 0 and then the two samples.
        if (avail < count)
            for (; k < count - avail; ++k)
                output[k] = 0.0f;
        for (; k < count; ++k)
        {
            output[k] = data[head];
            data[head++] = 0.0f;
        }
    }

    std::vector<float> data;
    uint32_t head;
    uint32_t capacity;
    // Only drops are counted; the model keeps no count of inserted zeros, so the randomised test
    // leaves zerosInserted unchecked.
    unsigned long long dropped = 0;
};
} // namespace

TEST(SampleFifo, PullingNothingWritesNothingAndKeepsTheQueue)
{
    SampleFifo fifo(4);
    pushRun(fifo, 1.0f, 3);
    float untouched = -9.0f;
    // A zero count must neither touch the output nor remove anything from the queue.
    fifo.pull(&untouched, 0);
    EXPECT_EQ(untouched, -9.0f);
    EXPECT_EQ(fifo.size(), 3u);
    EXPECT_EQ(pullFrom(fifo, 3), (std::vector<float>{1, 2, 3}));
}

TEST(SampleFifo, PullsOldestFirstWithZerosInFrontOnUnderrun)
{
    struct Case
    {
        int queued;
        unsigned long pulled;
        std::vector<float> expected;
        uint32_t left;
        uint64_t zeros;
    };
    const Case cases[] = {
        {0, 3, {0, 0, 0}, 0, 3},        // empty queue: all zeros
        {3, 3, {1, 2, 3}, 0, 0},        // exactly what is queued: no zeros, queue empty
        {3, 2, {1, 2}, 1, 0},           // fewer than queued: the oldest
        {2, 5, {0, 0, 0, 1, 2}, 0, 3},  // short: zeros first, then everything queued
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.queued << " queued, " << c.pulled << " pulled");
        SampleFifo fifo(4);
        pushRun(fifo, 1.0f, c.queued);
        EXPECT_EQ(pullFrom(fifo, c.pulled), c.expected);
        EXPECT_EQ(fifo.size(), c.left);
        EXPECT_EQ(fifo.zerosInserted, c.zeros);
    }
}

TEST(SampleFifo, FullQueueKeepsTheOldestAndLosesTheNewest)
{
    SampleFifo fifo(3);
    const float run[] = {1, 2, 3, 4, 5};
    fifo.push(run, 5);
    EXPECT_EQ(fifo.droppedSamples, 2u);
    EXPECT_EQ(pullFrom(fifo, 2), (std::vector<float>{1, 2}));
    // Trace: 4 and 5 were lost to the full 3-slot queue, pulling 2 leaves 3, then 6 and 7 fill it
    // and 8 is lost. The pull of 4 from 3 queued gives one zero, then 3, 6, 7.
    pushRun(fifo, 6.0f, 3);  // wraps around the end of the storage; 8 finds it full
    EXPECT_EQ(fifo.droppedSamples, 3u);
    EXPECT_EQ(pullFrom(fifo, 4), (std::vector<float>{0, 3, 6, 7}));
}

TEST(SampleFifo, ZeroSlotsDropEverythingAndPullZeros)
{
    SampleFifo fifo(0);
    fifo.push(5.0f);
    EXPECT_EQ(fifo.droppedSamples, 1u);
    EXPECT_EQ(pullFrom(fifo, 2), (std::vector<float>{0, 0}));
}

// Any sequence of pushes and pulls gives the same samples, sizes and losses as the
// shifting queue of the same capacity.
TEST(SampleFifo, RingMatchesTheShiftingQueue)
{
    std::mt19937 rng(20240611);
    float next = 1.0f;
    for (int trial = 0; trial < 400; ++trial)
    {
        // Capacities run from 0 to 23, so the zero-slot case is covered too.
        const uint32_t slots = rng() % 24;
        SampleFifo ring(slots);
        ShiftingQueue model(slots);
        for (int op = 0; op < 60; ++op)
        {
            // Counts up to 2 * slots + 2, so both overflowing pushes and underrunning pulls occur
            // often.
            const uint32_t count = rng() % (2 * slots + 3);
            switch (rng() % 3)
            {
            case 0: // block push
            {
                std::vector<float> run(count);
                for (auto& x : run)
                {
                    // next keeps rising across all trials, so every sample differs and a sample
                    // that is misordered or duplicated shows up.
                    x = next++;
                    model.push(x);
                }
                ring.push(run.data(), count);
                break;
            }
            case 1: // sample by sample
                for (uint32_t i = 0; i < count; ++i)
                {
                    model.push(next);
                    ring.push(next++);
                }
                break;
            default:
            {
                std::vector<float> expected(count), actual(count);
                model.pull(expected.data(), count);
                ring.pull(actual.data(), count);
                ASSERT_EQ(actual, expected) << "trial " << trial << ", op " << op;
            }
            }
            // The model's size is capacity - head.
            ASSERT_EQ(ring.size(), model.capacity - model.head) << "trial " << trial << ", op " << op;
            ASSERT_EQ(ring.droppedSamples, model.dropped) << "trial " << trial << ", op " << op;
        }
    }
}
