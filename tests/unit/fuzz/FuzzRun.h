#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Drives the cases of one fuzz test. Each test has a short run of its own by default;
// KORVANE_EDITOR_FUZZ_SCALE multiplies it (the sanitized suite runs longer) and
// KORVANE_EDITOR_FUZZ_CASES sets the number of cases outright. Case i draws from a random
// generator seeded with (seed, i), the seed taken in turn from a fixed list, so any case can be
// run again alone: KORVANE_EDITOR_FUZZ_SEED and KORVANE_EDITOR_FUZZ_CASE select it. A case
// that crashes the process, trips a sanitizer or runs longer than KORVANE_EDITOR_FUZZ_CASE_SECONDS
// (a hang guard, not a speed check) prints that reproducer before the process ends; a failed
// check names it in its message. KORVANE_EDITOR_FUZZ_VERBOSE=1 prints each case before it runs;
// a run stops after its first failing case, or KORVANE_EDITOR_FUZZ_MAX_FAILING_CASES of them.
// Lua seeds its string hashing afresh in every state, so when the collector runs differs from
// run to run: KORVANE_EDITOR_FUZZ_REPEAT runs each case that many times, to meet a case whose
// fault depends on it.
namespace fuzz
{
// The random choices of one case.
class CaseRandom
{
public:
    CaseRandom(std::uint32_t seed, long long index);

    // 0 .. n-1 (0 when n is 0).
    std::size_t below(std::size_t n);
    // lo .. hi, both included.
    long long between(long long lo, long long hi);
    bool chance(double probability);
    double uniform(double lo, double hi);

    template <typename Container>
    const auto& pick(const Container& items)
    {
        return items[below(std::size(items))];
    }

    template <typename T>
    void shuffle(std::vector<T>& items)
    {
        std::shuffle(items.begin(), items.end(), engine);
    }

    std::mt19937_64& generator() { return engine; }

private:
    std::mt19937_64 engine;
};

struct CaseId
{
    std::uint32_t seed;
    long long index;
};

class FuzzRun
{
public:
    // `defaultCases` is the short run of ./tools/test.sh, a few seconds in all in Release.
    explicit FuzzRun(long long defaultCases);
    ~FuzzRun();
    FuzzRun(const FuzzRun&) = delete;
    FuzzRun& operator=(const FuzzRun&) = delete;

    // Runs every selected case; `body` describes its case through describe() before acting.
    void run(const std::function<void(CaseRandom&, const CaseId&)>& body);

    // The text of the current case, printed with a verbose run and with a failed check.
    void describe(const std::string& text);

    // The reproducer of the current case, for a failure message.
    std::string reproducer() const;

    long long casesRun() const { return ran; }

private:
    void startCase(const CaseId& id);

    std::string testName;
    long long count;
    std::vector<std::uint32_t> seeds;
    long long onlyCase = -1;
    bool verbose = false;
    long long repeats = 1;
    long long maxFailingCases = 1;
    long long failingCases = 0;
    long long ran = 0;
    CaseId current { 0, -1 };
    std::string description;
};

// Reads a whole number from the environment, or the fallback when it is unset or empty.
long long fromEnvironment(const char* name, long long fallback);
} // namespace fuzz
