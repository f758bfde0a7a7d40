#pragma once

#include <map>
#include <memory>
#include <utility>

// One object per key and process, alive while somebody holds it: the first acquire builds it,
// the last holder to let go destroys it, on that holder's thread. Nothing outlives its holders,
// so nothing is left for static destruction after the framework has shut down, and the next
// acquire starts afresh; and the objects live as long as their holders, in whatever order
// static objects are destroyed. Message thread only.
template <typename Key, typename T>
class ProcessShared
{
public:
    template <typename Make>
    static std::shared_ptr<T> acquire(const Key& key, Make&& make)
    {
        auto& live = registry();
        if (const auto found = live.find(key); found != live.end())
            if (auto existing = found->second.lock())
                return existing;

        std::shared_ptr<T> made(make().release(), [key](T* object) {
            forget(key);
            delete object;
        });
        live[key] = made;
        return made;
    }

private:
    static void forget(const Key& key)
    {
        auto& live = registry();
        if (const auto found = live.find(key); found != live.end() && found->second.expired())
            live.erase(found);
    }

    // Never destroyed. A host may close its last editor from a static object of its own during
    // exit(), after this library's statics are gone (the host's were made first), and the
    // holders still let go through here.
    static std::map<Key, std::weak_ptr<T>>& registry()
    {
        static auto* const live = new std::map<Key, std::weak_ptr<T>>();
        return *live;
    }
};
