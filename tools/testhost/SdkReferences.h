#pragma once

#include <pluginterfaces/base/funknown.h>

namespace testhost
{
// `object` as `Interface`, holding a reference of its own; null when it has none.
template <typename Interface>
Interface* query(Steinberg::FUnknown* object)
{
    void* result = nullptr;
    return object != nullptr && object->queryInterface(Interface::iid, &result) == Steinberg::kResultOk
               ? static_cast<Interface*>(result)
               : nullptr;
}

// Drops the reference `object` holds, if any, and clears it.
template <typename Interface>
void release(Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}
} // namespace testhost
