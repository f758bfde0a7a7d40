/*
 * Runs the cases of a fuzz test, each with a generator seeded from its seed and index, so a single
 * case can be replayed. Before each case, startCase writes a reproducer line into a fixed buffer.
 * Fatal-signal handlers, sanitizer death callbacks and a watchdog thread print that buffer when a
 * case crashes or hangs. The caseRunning and caseStartedMs atomics are the state shared with those
 * handlers and the watchdog. FuzzRun's constructor must run before run(), since it installs the
 * reporter and the guard. Its destructor stops the guard.
 */
#include "FuzzRun.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <algorithm>
#include <mutex>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace fuzz
{
// Reads the value with atoll, so text that is not a number reads as 0, not as the fallback.
long long fromEnvironment(const char* name, long long fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0)
        return fallback;
    return std::atoll(text);
}

CaseRandom::CaseRandom(std::uint32_t seed, long long index)
{
    // The index is split into its low and high 32 bits, so indexes that differ only above bit 31
    // still give different streams.
    std::seed_seq sequence { seed, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32) };
    engine.seed(sequence);
}

std::size_t CaseRandom::below(std::size_t n)
{
    // A zero n returns 0 without drawing, since a distribution over 0 .. -1 would be invalid.
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(engine);
}

long long CaseRandom::between(long long lo, long long hi)
{
    return std::uniform_int_distribution<long long>(lo, hi)(engine);
}

bool CaseRandom::chance(double probability)
{
    // The draw lies in [0, 1), so a probability of 0 is never met and a probability of 1 always
    // is.
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine) < probability;
}

double CaseRandom::uniform(double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(engine);
}

namespace
{
// What a dying process prints: set before each case, read by the crash handlers and the hang
// guard, which may run on any thread at any moment, so it is a plain buffer.
char lastWords[2048];
std::atomic<bool> caseRunning { false };
std::atomic<long long> caseStartedMs { 0 };

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Uses only strlen and write, with no stream or allocation, because it runs inside a signal
// handler or a sanitizer's dying path. Outside a case it prints nothing.
void printLastWords()
{
    if (!caseRunning.load(std::memory_order_acquire))
        return;
    const auto length = std::strlen(lastWords);
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, lastWords, length);
}

// Restores the default action and raises the signal again, so the process still ends with the
// original signal after the last words are printed.
void onFatalSignal(int signal)
{
    printLastWords();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installCrashReporter()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers report first and then call this before the process ends; an abort
        // (the C library's stack protector, the hang guard) passes them by. GCC links the
        // undefined-behaviour runtime as a library of its own, with its own callback.
        __sanitizer_set_death_callback(printLastWords);
        if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD))
        {
            using SetCallback = void (*)(void (*)());
            if (auto* set = reinterpret_cast<SetCallback>(dlsym(ubsan, "__sanitizer_set_death_callback")))
                set(printLastWords);
            dlclose(ubsan);
        }
        // In sanitized builds only SIGABRT gets a handler; the other faults are left to the
        // sanitizer, which calls printLastWords itself.
        std::signal(SIGABRT, onFatalSignal);
#else
        for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
            std::signal(signal, onFatalSignal);
#endif
    });
}

// Ends a run whose case does not come back: a hung message thread never fails a check.
class HangGuard
{
public:
    // thread is declared last, so limit, mutex, wake and stopping are all constructed before
    // watch() starts on the new thread.
    explicit HangGuard(long long limitMs) : limit(limitMs), thread([this] { watch(); }) {}

    // stopping is set under the lock, so watch() cannot miss it between its predicate check and
    // its wait.
    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Wakes every 200 ms, and ends as soon as the predicate sees stopping.
        while (!wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping; }))
        {
            // With a 60 s limit, a case that started 61 000 ms ago is over the limit; any case
            // under 60 000 ms, or no running case, waits for the next tick.
            if (!caseRunning.load(std::memory_order_acquire) || nowMs() - caseStartedMs.load() < limit)
                continue;
            // The abort handler names the case.
            const char* what = "[ fuzz     ] HANG: the case below did not return\n";
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, what, std::strlen(what));
            // The abort reaches the SIGABRT handler, which prints lastWords after the HANG line.
            std::abort();
        }
    }

    long long limit;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

// One guard per process; a new FuzzRun replaces it, and the old guard's destructor joins its
// thread.
std::unique_ptr<HangGuard> hangGuard;

// Counts the current test's failed parts, so run() can tell whether a case added a failure.
int failedParts()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr)
        return 0;
    const auto* result = info->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}
} // namespace

// Without CASES, the count is defaultCases times max(1, SCALE). For example, 400 with SCALE=5
// gives 2000 cases.
FuzzRun::FuzzRun(long long defaultCases)
    : count(fromEnvironment("KORVANE_EDITOR_FUZZ_CASES",
                            defaultCases * std::max(1LL, fromEnvironment("KORVANE_EDITOR_FUZZ_SCALE", 1)))),
      seeds { 20240611u, 1u, 97u, 4242u, 0x5eedu },
      onlyCase(fromEnvironment("KORVANE_EDITOR_FUZZ_CASE", -1)),
      verbose(fromEnvironment("KORVANE_EDITOR_FUZZ_VERBOSE", 0) != 0),
      repeats(std::max(1LL, fromEnvironment("KORVANE_EDITOR_FUZZ_REPEAT", 1))),
      maxFailingCases(std::max(1LL, fromEnvironment("KORVANE_EDITOR_FUZZ_MAX_FAILING_CASES", 1)))
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    testName = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "?";
    // A given seed replaces the whole list, so every case index then uses that one seed.
    if (const auto seed = fromEnvironment("KORVANE_EDITOR_FUZZ_SEED", -1); seed >= 0)
        seeds = { static_cast<std::uint32_t>(seed) };
    installCrashReporter();
    hangGuard = std::make_unique<HangGuard>(1000 * fromEnvironment("KORVANE_EDITOR_FUZZ_CASE_SECONDS", 60));
}

FuzzRun::~FuzzRun()
{
    // caseRunning is cleared before the guard is joined, so the guard cannot fire while the run is
    // ending.
    caseRunning.store(false, std::memory_order_release);
    hangGuard.reset();
}

std::string FuzzRun::reproducer() const
{
    return "seed " + std::to_string(current.seed) + " case " + std::to_string(current.index)
           + "; run it alone with KORVANE_EDITOR_FUZZ_SEED=" + std::to_string(current.seed)
           + " KORVANE_EDITOR_FUZZ_CASE=" + std::to_string(current.index)
           + " KORVANE_EDITOR_FUZZ_VERBOSE=1 korvane_fuzz_tests --gtest_filter=" + testName;
}

void FuzzRun::startCase(const CaseId& id)
{
    // Cleared first, so a handler that fires while lastWords is being rewritten prints nothing,
    // not half a line. caseStartedMs is stored before the flag is set again, so the guard never
    // pairs a new case with an old start time.
    caseRunning.store(false, std::memory_order_release);
    current = id;
    description.clear();
    const auto text = "[ fuzz     ] " + testName + ": " + reproducer() + "\n";
    // snprintf truncates to the 2048-byte buffer and always leaves it terminated.
    std::snprintf(lastWords, sizeof(lastWords), "%s", text.c_str());
    caseStartedMs.store(nowMs());
    caseRunning.store(true, std::memory_order_release);
}

void FuzzRun::describe(const std::string& text)
{
    description = text;
    if (verbose)
        std::cout << "[ fuzz     ] case " << current.index << " (seed " << current.seed << "):\n" << text << std::endl;
}

void FuzzRun::run(const std::function<void(CaseRandom&, const CaseId&)>& body)
{
    // A selected case runs alone, even when its index is past count.
    const auto first = onlyCase >= 0 ? onlyCase : 0;
    const auto end = onlyCase >= 0 ? onlyCase + 1 : count;
    // Each index fills repeats consecutive steps. For example, with repeats 3 and case 5, steps
    // 15, 16 and 17 all give index 5.
    for (auto step = first * repeats; step < end * repeats; ++step)
    {
        const auto index = step / repeats;
        // The seed is taken by index modulo the list size, so case 7 with five seeds uses
        // seeds[2]. Replaying it with SEED and CASE therefore rebuilds the same (seed, index)
        // pair.
        const CaseId id { seeds[static_cast<std::size_t>(index) % seeds.size()], index };
        startCase(id);
        CaseRandom random(id.seed, id.index);
        // Every check that fails inside body carries the reproducer in its message.
        SCOPED_TRACE(reproducer());
        const auto failedBefore = failedParts();
        body(random, id);
        // ran counts each repeat as a case.
        ++ran;
        caseRunning.store(false, std::memory_order_release);
        if (failedParts() > failedBefore)
        {
            // The description is printed only for a case that added a failure, and runs stop once
            // maxFailingCases of them are seen.
            std::cout << "[ fuzz     ] the failing case was:\n" << description << std::endl;
            // Usually one failing case is enough to read; the rest would repeat it.
            if (++failingCases >= maxFailingCases)
                break;
        }
    }
    std::cout << "[ fuzz     ] " << testName << ": " << ran << " cases" << std::endl;
}
} // namespace fuzz
