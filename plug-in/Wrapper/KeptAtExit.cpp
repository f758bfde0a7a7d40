#include "KeptAtExit.h"
#include <atomic>

namespace Vst3Wrapper
{
namespace
{
struct Kept
{
    const void* object;
    Kept* next;
};

// A pointer: nothing to destroy, so it outlives every exit handler.
std::atomic<Kept*> kept { nullptr };
} // namespace

void KeptAtExit::keep(const void* object)
{
    auto* const node = new Kept { object, kept.load() };
    while (!kept.compare_exchange_weak(node->next, node))
    {
    }
}
} // namespace Vst3Wrapper
