#pragma once

#include <map>
#include <memory>
#include <utility>

// One object per key and process, alive while somebody holds it: the first acquire builds it,
// the last holder to let go destroys it, on that holder's thread. Nothing outlives its holders,
// so nothing is left for static destruction after the framework has shut down, and the next
// acquire starts afresh. Message thread only.
template <typename Key, typename T>
class ProcessShared
{
    using Registry = std::map<Key, std::weak_ptr<T>>;

public:
    template <typename Make>
    static std::shared_ptr<T> acquire(const Key& key, Make&& make)
    {
        auto live = registry();
        if (const auto found = live->find(key); found != live->end())
            if (auto existing = found->second.lock())
                return existing;

        // The object keeps the registry it is listed in. A host may close its last editor from a
        // static object of its own during exit(), after this library's statics are gone (the
        // host's were made first); the holders still let go through here.
        std::shared_ptr<T> made(make().release(), [key, live](T* object) {
            forget(*live, key);
            delete object;
        });
        (*live)[key] = made;
        return made;
    }

private:
    static void forget(Registry& live, const Key& key)
    {
        if (const auto found = live.find(key); found != live.end() && found->second.expired())
            live.erase(found);
    }

    static std::shared_ptr<Registry> registry()
    {
        static const auto live = std::make_shared<Registry>();
        return live;
    }
};
