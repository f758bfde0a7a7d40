/*
 * Builds the shared look-and-feel through ProcessShared, keyed by the assets manager pointer.
 */
#include "SharedLookAndFeel.h"

#include "ProcessShared.h"
#include "TypefaceScript.h"

std::shared_ptr<ControllerLookAndFeel> SharedLookAndFeel::acquire(AssetsManager* assets)
{
    return ProcessShared<AssetsManager*, ControllerLookAndFeel>::acquire(assets, [assets] {
        auto lookAndFeel = std::make_unique<ControllerLookAndFeel>(assets);
        // Runs once per built object; later callers get it already scripted.
        lookAndFeel->runLuaCode(TypefaceScript::text());
        return lookAndFeel;
    });
}
