#pragma once

#include <pluginterfaces/base/funknown.h>

namespace Vst3Wrapper
{
// COM plumbing for an object that lives inside another and is lent to the wrapped component
// for the length of one call: it answers for its own interface and counts no references.
template <typename Interface>
class LentInterface : public Interface
{
public:
    virtual ~LentInterface() = default;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid)
            || Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid))
        {
            *object = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};
} // namespace Vst3Wrapper
