#pragma once

#include "HostRunLoop.h"
#include "SdkInstance.h"
#include "SdkModule.h"
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <memory>

struct _XDisplay; // Xlib's Display, kept out of this header with its macros

namespace testhost
{
// A plug-in's editor opened as a host built on neither JUCE nor a toolkit opens it: the module
// through the VST3 SDK's interfaces alone, the view attached to a plain X window of the host's
// own by its window ID, the host's run loop lent through the view's frame, the host's window
// following every resizeView. The host creates no window manager atoms and sets no X error
// handler: an X error the plug-in provokes ends the process through Xlib's default handler,
// as it ends a host that has none. Needs $DISPLAY.
class SdkEditorHost
{
public:
    SdkEditorHost(const juce::String& bundlePath, juce::Point<int> windowTopLeft);
    ~SdkEditorHost();
    SdkEditorHost(const SdkEditorHost&) = delete;
    SdkEditorHost& operator=(const SdkEditorHost&) = delete;

    // Empty while the editor is open; why it could not be opened otherwise.
    const juce::String& getError() const { return error; }

    // Serves the run loop and the host's own X events for `milliseconds`.
    void run(int milliseconds);

    // The view's size as the host took it: getSize, then every resizeView.
    juce::Rectangle<int> getViewSize() const { return viewSize; }
    unsigned long getHostWindowId() const { return window; }

    // performEdit calls the plug-in's controller made to the host.
    int getEdits() const { return handler.edits; }

    // Detaches the view (removed, then setFrame(nullptr)) and releases it.
    void closeEditor();

private:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
    class Frame final : public Steinberg::IPlugFrame
    {
    public:
        explicit Frame(SdkEditorHost& hostToUse) : host(hostToUse) {}
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    private:
        SdkEditorHost& host;
    };

    class EditCounter final : public Steinberg::Vst::IComponentHandler
    {
    public:
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
        {
            ++edits;
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

        int edits = 0;
    };
#pragma GCC diagnostic pop

    bool openEditor(juce::Point<int> windowTopLeft);
    void resizeWindow(const Steinberg::ViewRect& size);
    void drainOwnEvents();

    juce::String error;
    std::unique_ptr<SdkModule> module;
    std::unique_ptr<SdkInstance> instance;
    Steinberg::IPlugView* view = nullptr;
    _XDisplay* display = nullptr;
    unsigned long window = 0;
    juce::Rectangle<int> viewSize;
    HostRunLoop loop;
    Frame frame { *this };
    EditCounter handler;
};
} // namespace testhost
