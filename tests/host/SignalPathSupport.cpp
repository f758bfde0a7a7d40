#include "SignalPathSupport.h"
#include "HostedParameters.h"

namespace signalpath
{
std::unique_ptr<juce::AudioPluginInstance> makeKorvaneWith(double sampleRate, int maximumBlockSize,
                                                           const std::vector<Setting>& settings)
{
    auto instance = makeKorvane(sampleRate, maximumBlockSize);
    if (instance == nullptr)
        return nullptr;
    for (const auto& setting : settings)
    {
        auto* parameter = testhost::findParameter(*instance, setting.parameter);
        if (parameter == nullptr)
        {
            ADD_FAILURE() << "no parameter named " << setting.parameter;
            return nullptr;
        }
        testhost::setParameter(*instance, *parameter, setting.normalisedValue);
        if (std::abs(parameter->getValue() - setting.normalisedValue) > 1.0e-6f)
        {
            ADD_FAILURE() << setting.parameter << " reads " << parameter->getValue() << " after being set to "
                          << setting.normalisedValue;
            return nullptr;
        }
    }
    return instance;
}

std::string describeRate(double sampleRate)
{
    return std::to_string((int) sampleRate) + " Hz";
}
} // namespace signalpath
