#include "ConverterPrototypes.h"

#include <libresample.h>

#include <cmath>
#include <map>
#include <mutex>

namespace
{
constexpr int highQuality = 1;

// Hosts use a handful of rates, so this holds a few converters at most; they are closed when
// the module is unloaded.
class Prototypes
{
public:
    ~Prototypes()
    {
        for (auto& entry : byFactor)
            resample_close(entry.second);
    }

    void* duplicate(double factor)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        auto found = byFactor.find(factor);
        if (found == byFactor.end())
        {
            void* prototype = resample_open(highQuality, factor, factor);
            if (prototype == nullptr)
                return nullptr;
            found = byFactor.emplace(factor, prototype).first;
        }
        return resample_dup(found->second);
    }

private:
    std::mutex mutex;
    std::map<double, void*> byFactor;
};
} // namespace

namespace ConverterPrototypes
{
void* open(double factor)
{
    // A NaN key would break the map's ordering; the library refuses such factors anyway.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return nullptr;
    static Prototypes prototypes;
    return prototypes.duplicate(factor);
}
} // namespace ConverterPrototypes
