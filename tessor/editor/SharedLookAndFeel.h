#pragma once

#include "ControllerLookAndFeel.h"

#include <memory>

// The editors' look-and-feel, one per process and assets manager, scripted with the built-in
// typeface script when it is built. Every open editor holds it, so closing one editor leaves the
// others' text in the embedded fonts; the last editor to close deletes it.
class SharedLookAndFeel
{
public:
    static std::shared_ptr<ControllerLookAndFeel> acquire(AssetsManager* assets);
};
