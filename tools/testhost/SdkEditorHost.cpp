#include "SdkEditorHost.h"
#include "FactoryInfo.h"
#include <X11/Xlib.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <string>

namespace testhost
{
using namespace Steinberg;

namespace
{
template <typename Interface>
Interface* query(FUnknown* object)
{
    void* result = nullptr;
    return object != nullptr && object->queryInterface(Interface::iid, &result) == kResultOk
               ? static_cast<Interface*>(result)
               : nullptr;
}

template <typename Interface>
void release(Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}

bool answers(const TUID queried, const TUID& iid, void** object, void* self)
{
    const bool known = FUnknownPrivate::iidEqual(queried, iid) || FUnknownPrivate::iidEqual(queried, FUnknown::iid);
    *object = known ? self : nullptr;
    return known;
}
} // namespace

tresult PLUGIN_API SdkEditorHost::Frame::queryInterface(const TUID queried, void** object)
{
    if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
        return host.loop.queryInterface(queried, object);
    return answers(queried, IPlugFrame::iid, object, this) ? kResultOk : kNoInterface;
}

tresult PLUGIN_API SdkEditorHost::Frame::resizeView(IPlugView* resized, ViewRect* newSize)
{
    if (resized == nullptr || newSize == nullptr || resized != host.view)
        return kInvalidArgument;
    host.resizeWindow(*newSize);
    return resized->onSize(newSize);
}

tresult PLUGIN_API SdkEditorHost::EditCounter::queryInterface(const TUID queried, void** object)
{
    return answers(queried, Vst::IComponentHandler::iid, object, this) ? kResultOk : kNoInterface;
}

SdkEditorHost::SdkEditorHost(const juce::String& bundlePath, juce::Point<int> windowTopLeft)
{
    if (loadModule(bundlePath) && makeInstance())
        openEditor(windowTopLeft);
}

bool SdkEditorHost::loadModule(const juce::String& bundlePath)
{
    const auto module = moduleFileOf(bundlePath).getFullPathName();
    if (!library.open(module))
    {
        error = "cannot open " + module;
        return false;
    }
    auto entry = reinterpret_cast<bool (*)(void*)>(library.getFunction("ModuleEntry"));
    auto getFactory = reinterpret_cast<IPluginFactory* (*) ()>(library.getFunction("GetPluginFactory"));
    auto exit = reinterpret_cast<bool (*)()>(library.getFunction("ModuleExit"));
    if (entry == nullptr || getFactory == nullptr || exit == nullptr || !entry(library.getNativeHandle()))
    {
        error = "the module has no VST3 entry or refused ModuleEntry";
        return false;
    }
    exitModule = exit;
    factory = getFactory();
    if (factory == nullptr)
        error = "the module gave no factory";
    return factory != nullptr;
}

bool SdkEditorHost::makeInstance()
{
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo(i, &info) == kResultOk && std::string(info.category) == kVstAudioEffectClass)
            factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
    }
    TUID controllerId {};
    if (component == nullptr || component->initialize(nullptr) != kResultOk
        || component->getControllerClassId(controllerId) != kResultOk
        || factory->createInstance(controllerId, Vst::IEditController::iid, reinterpret_cast<void**>(&controller))
               != kResultOk
        || controller == nullptr || controller->initialize(nullptr) != kResultOk)
    {
        error = "the module made no audio component and edit controller";
        return false;
    }
    controller->setComponentHandler(&handler);
    componentPoint = query<Vst::IConnectionPoint>(component);
    controllerPoint = query<Vst::IConnectionPoint>(controller);
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
    }
    return true;
}

bool SdkEditorHost::openEditor(juce::Point<int> windowTopLeft)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        error = "no X display";
        return false;
    }
    view = controller->createView(Vst::ViewType::kEditor);
    ViewRect size {};
    if (view == nullptr || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue
        || view->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
    {
        error = "the plug-in gave no X11 editor view";
        return false;
    }
    viewSize = { 0, 0, size.getWidth(), size.getHeight() };
    // A plain window: no properties, no protocols, nothing a window manager would read.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), windowTopLeft.x, windowTopLeft.y,
                                 (unsigned) size.getWidth(), (unsigned) size.getHeight(), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    view->setFrame(&frame);
    if (view->attached(reinterpret_cast<void*>(window), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        error = "the view refused to attach to the host's window";
        view->setFrame(nullptr);
        return false;
    }
    return true;
}

void SdkEditorHost::resizeWindow(const ViewRect& size)
{
    viewSize = { 0, 0, size.getWidth(), size.getHeight() };
    if (display != nullptr && window != 0 && size.getWidth() > 0 && size.getHeight() > 0)
    {
        XResizeWindow(display, window, (unsigned) size.getWidth(), (unsigned) size.getHeight());
        XFlush(display);
    }
}

void SdkEditorHost::drainOwnEvents()
{
    while (display != nullptr && XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void SdkEditorHost::run(int milliseconds)
{
    loop.runFor(milliseconds, [this] { drainOwnEvents(); });
}

void SdkEditorHost::closeEditor()
{
    if (view == nullptr)
        return;
    if (error.isEmpty())
        view->removed();
    view->setFrame(nullptr);
    release(view);
}

SdkEditorHost::~SdkEditorHost()
{
    closeEditor();
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
    }
    release(componentPoint);
    release(controllerPoint);
    if (controller != nullptr)
    {
        controller->setComponentHandler(nullptr);
        controller->terminate();
    }
    release(controller);
    if (component != nullptr)
        component->terminate();
    release(component);
    release(factory);
    if (exitModule != nullptr)
        exitModule();
    if (display != nullptr)
    {
        if (window != 0)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
}
} // namespace testhost
