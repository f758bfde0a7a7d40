// korvane-testhost instances [count ...]
//
// For each count (default 1 10 100): creates that many instances of the built module at
// 48 kHz / 512, as a DAW opening a project does (create, prepare, one block of audio), and
// prints the resident memory each instance adds and the create-plus-prepare time per instance.
// A first instance is made and dropped beforehand, so one-time costs of loading the module
// and starting its framework are not counted against each instance (they are printed apart).
#include "InstancesCommand.h"
#include "PluginHost.h"
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// Reads the second field of /proc/self/statm, the resident page count, and converts it with the
// page size: 25600 pages of 4096 bytes give 100 MB. If the file cannot be read, resident stays 0.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

struct Batch
{
    double megabytesPerInstance = 0.0;
    double millisecondsPerInstance = 0.0;
};

class Measurer
{
public:
    explicit Measurer(const juce::String& bundle) : host(bundle)
    {
        formats.addFormat(new juce::VST3PluginFormat());
    }

    bool isLoaded() const { return host.isLoaded(); }

    // Returns null after printing the reason to stderr; measure() simply leaves such an instance
    // out of its batch.
    std::unique_ptr<juce::AudioPluginInstance> createAndPrepare()
    {
        juce::String error;
        auto instance = formats.createPluginInstance(host.getDescription(), rate, block, error);
        if (instance == nullptr)
        {
            std::fprintf(stderr, "cannot create an instance: %s\n", error.toRawUTF8());
            return nullptr;
        }
        instance->setRateAndBufferSizeDetails(rate, block);
        instance->prepareToPlay(rate, block);
        return instance;
    }

    static void playOneBlock(juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> audio(2, block);
        audio.clear();
        juce::MidiBuffer midi;
        instance.processBlock(audio, midi);
    }

    Batch measure(int count)
    {
        // Gives free heap memory back to the system before the baseline is read, so memory the
        // previous batch freed but the allocator kept does not shift this batch's figure.
        malloc_trim(0);
        const auto before = residentMegabytes();
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        // Only creation and preparation are timed; the block each instance plays afterwards is
        // not.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            if (auto instance = createAndPrepare())
                instances.push_back(std::move(instance));
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        for (auto& instance : instances)
            playOneBlock(*instance);
        // Lets the message loop run so work the new instances posted to the message thread is done
        // before memory is read.
        testhost::PluginHost::deliverPendingMessages(50);
        const auto after = residentMegabytes();

        Batch batch;
        // Divides by the requested count, not by the instances actually made: 40 MB added for 10
        // requested but 8 created reads as 4 MB each.
        batch.megabytesPerInstance = (after - before) / count;
        batch.millisecondsPerInstance = elapsed.count() / count;
        // Destroys the batch and runs the loop again so teardown finishes before the next batch
        // takes its own baseline.
        instances.clear();
        testhost::PluginHost::deliverPendingMessages(50);
        return batch;
    }

private:
    testhost::PluginHost host;
    juce::AudioPluginFormatManager formats;
};

int measureInstances(const std::vector<int>& counts)
{
    // Taken before the Measurer loads the module, so the one-time figure printed below includes
    // loading it.
    const auto atStart = residentMegabytes();
    Measurer measurer(KORVANE_VST3_PATH);
    if (!measurer.isLoaded())
    {
        std::fprintf(stderr, "no plug-in found in %s\n", KORVANE_VST3_PATH);
        return 1;
    }
    {
        auto first = measurer.createAndPrepare();
        if (first == nullptr)
            return 1;
        Measurer::playOneBlock(*first);
        testhost::PluginHost::deliverPendingMessages(50);
    }
    std::printf("module loaded and a first instance made and dropped: %.1f MB resident (one-time)\n",
                residentMegabytes() - atStart);
    std::printf("%10s %22s %28s\n", "instances", "MB added per instance", "ms create+prepare each");
    for (const int count : counts)
    {
        const auto batch = measurer.measure(count);
        std::printf("%10d %22.2f %28.2f\n", count, batch.megabytesPerInstance, batch.millisecondsPerInstance);
    }
    return 0;
}
} // namespace

int runInstancesCommand(const juce::StringArray& args)
{
    std::vector<int> counts;
    // args[0] is the command name; an argument that is zero, negative or not a number gives
    // getIntValue() 0 or less and is skipped.
    for (int i = 1; i < args.size(); ++i)
        if (args[i].getIntValue() > 0)
            counts.push_back(args[i].getIntValue());
    if (counts.empty())
        counts = { 1, 10, 100 };
    return measureInstances(counts);
}
