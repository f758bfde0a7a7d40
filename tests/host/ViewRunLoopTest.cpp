// The module's editor view and the host's Linux run loop: a host made of the SDK's interfaces
// attaches views through frames whose run loops record every handler and timer registered with
// them. The interfaces let a host take the frame away before or after removed(), and let views
// share one run loop (as most DAWs do) or have one each; whatever the host does, a view that
// has left its window keeps nothing registered, and one that is still open stays served.
// The views embed in X windows: this file runs under an Xvfb of its own (see CMakeLists.txt).
#include "HangGuard.h"
#include "SdkHost.h"
#include "XParentWindow.h"
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <set>

using namespace Steinberg;

namespace
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// A host's run loop that serves nothing by itself: it keeps what is registered, as the host
// would to watch the descriptors, and holds every handler it was ever given by a reference,
// as a host may.
class RecordingRunLoop final : public sdkhost::OnStack<Linux::IRunLoop>
{
public:
    ~RecordingRunLoop() { letGoOfHandlers(); }

    // Before the module is unloaded, as a host must.
    void letGoOfHandlers()
    {
        for (auto* handler : eventHandlersGiven)
            handler->release();
        for (auto* handler : timersGiven)
            handler->release();
        eventHandlersGiven.clear();
        timersGiven.clear();
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handler->addRef();
        eventHandlersGiven.push_back(handler);
        events.insert({ handler, fd });
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        bool found = false;
        for (auto it = events.begin(); it != events.end();)
        {
            const bool leaving = it->first == handler;
            found = found || leaving;
            it = leaving ? events.erase(it) : std::next(it);
        }
        return found ? kResultOk : kResultFalse;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        handler->addRef();
        timersGiven.push_back(handler);
        timers.insert(handler);
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        return timers.erase(handler) > 0 ? kResultOk : kResultFalse;
    }

    bool holdsNothing() const { return events.empty() && timers.empty(); }

    std::set<Linux::FileDescriptor> watchedDescriptors() const
    {
        std::set<Linux::FileDescriptor> descriptors;
        for (const auto& entry : events)
            descriptors.insert(entry.second);
        return descriptors;
    }

    // Tells the handlers registered now that their descriptors are ready, as the host does.
    void serve() const
    {
        const auto now = events; // a handler may re-register while it answers
        for (const auto& [handler, fd] : now)
            handler->onFDIsSet(fd);
    }

    // Fires the timers registered now, as the host's clock does.
    void tick() const
    {
        const auto now = timers;
        for (auto* handler : now)
            handler->onTimer();
    }

    // Calls every handler it was ever given, registered or not: what a host that iterates a
    // stale copy of its registrations does.
    void callEveryHandlerEverGiven() const
    {
        for (auto* handler : eventHandlersGiven)
            handler->onFDIsSet(-1);
        for (auto* handler : timersGiven)
            handler->onTimer();
    }

private:
    std::multiset<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> events;
    std::multiset<Linux::ITimerHandler*> timers;
    std::vector<Linux::IEventHandler*> eventHandlersGiven;
    std::vector<Linux::ITimerHandler*> timersGiven;
};

// A host's editor frame that offers its run loop, and resizes as asked.
class Frame final : public IPlugFrame
{
public:
    explicit Frame(RecordingRunLoop& runLoop) : loop(runLoop) {}
    virtual ~Frame() = default;

    tresult PLUGIN_API queryInterface(const TUID queried, void** object) override
    {
        if (FUnknownPrivate::iidEqual(queried, IPlugFrame::iid) || FUnknownPrivate::iidEqual(queried, FUnknown::iid))
            *object = static_cast<IPlugFrame*>(this);
        else if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
            *object = static_cast<Linux::IRunLoop*>(&loop);
        else
        {
            *object = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        resizedViews.push_back(view);
        return view != nullptr && newSize != nullptr ? view->onSize(newSize) : kInvalidArgument;
    }

    std::vector<IPlugView*> resizedViews;

private:
    RecordingRunLoop& loop;
};
#pragma GCC diagnostic pop

enum class Close
{
    frameFirst,   // setFrame(nullptr), then removed(): the SDK's reference host
    removedFirst, // removed(), then setFrame(nullptr)
    never,        // the host releases the view while it is attached
};

const char* nameOf(Close order)
{
    switch (order)
    {
    case Close::frameFirst:
        return "setFrame(nullptr) then removed()";
    case Close::removedFirst:
        return "removed() then setFrame(nullptr)";
    case Close::never:
        return "released while attached";
    }
    return "";
}

// One instance of the module with its editor attached to a window of its own through `frame`.
struct OpenEditor
{
    explicit OpenEditor(RecordingRunLoop& loop) : frame(loop)
    {
        if (!host.isReady() || !window.isOpen())
            return;
        view = host.controller->createView(Vst::ViewType::kEditor);
        if (view == nullptr)
            return;
        view->setFrame(&frame);
        attached = view->attached(window.id(), kPlatformTypeX11EmbedWindowID) == kResultTrue;
    }

    ~OpenEditor() { release(); }

    void close(Close order)
    {
        if (order == Close::frameFirst)
        {
            view->setFrame(nullptr);
            view->removed();
        }
        else if (order == Close::removedFirst)
        {
            view->removed();
            view->setFrame(nullptr);
        }
    }

    void release()
    {
        if (view != nullptr)
            view->release();
        view = nullptr;
    }

    sdkhost::SdkHost host;
    XParentWindow window;
    Frame frame;
    IPlugView* view = nullptr;
    bool attached = false;
};
} // namespace

TEST(ViewRunLoop, AViewThatLeavesItsWindowLeavesNothingInTheHostsRunLoop)
{
    for (const auto order : { Close::frameFirst, Close::removedFirst, Close::never })
    {
        SCOPED_TRACE(nameOf(order));
        RecordingRunLoop loop;
        {
            OpenEditor editor(loop);
            ASSERT_TRUE(editor.attached);
            ASSERT_FALSE(loop.watchedDescriptors().empty());

            editor.close(order);
            if (order != Close::never)
            {
                EXPECT_TRUE(loop.holdsNothing());
            }

            editor.release();
            EXPECT_TRUE(loop.holdsNothing());
            loop.callEveryHandlerEverGiven();
            loop.letGoOfHandlers();
        }
    }
}

// Two instances' editors open, one closed (or released while attached), then the other, in every
// combination of shared or own run loops, the order the host closes in and which view goes first.
TEST(ViewRunLoop, ClosingOneOfTwoViewsLeavesTheOtherServedAndClosingBothLeavesNothing)
{
    for (const bool shared : { true, false })
    {
        for (const auto order : { Close::frameFirst, Close::removedFirst, Close::never })
        {
            for (const bool olderFirst : { true, false })
            {
                SCOPED_TRACE(juce::String(shared ? "one run loop for both" : "a run loop each") + ", "
                             + nameOf(order) + ", " + (olderFirst ? "older view first" : "newer view first"));
                RecordingRunLoop loops[2];
                {
                    OpenEditor older(loops[0]);
                    OpenEditor newer(shared ? loops[0] : loops[1]);
                    ASSERT_TRUE(older.attached);
                    ASSERT_TRUE(newer.attached);
                    auto& first = olderFirst ? older : newer;
                    auto& second = olderFirst ? newer : older;
                    auto& firstLoop = olderFirst || shared ? loops[0] : loops[1];
                    auto& secondLoop = !olderFirst || shared ? loops[0] : loops[1];

                    std::set<Linux::FileDescriptor> watched = loops[0].watchedDescriptors();
                    watched.merge(loops[1].watchedDescriptors());
                    ASSERT_FALSE(watched.empty());

                    first.close(order);
                    if (order == Close::never)
                        first.release();
                    if (!shared)
                    {
                        EXPECT_TRUE(firstLoop.holdsNothing());
                    }
                    EXPECT_EQ(secondLoop.watchedDescriptors(), watched);
                    secondLoop.serve();

                    second.close(order == Close::never ? Close::removedFirst : order);
                    EXPECT_TRUE(loops[0].holdsNothing());
                    EXPECT_TRUE(loops[1].holdsNothing());

                    first.release();
                    second.release();
                    EXPECT_TRUE(loops[0].holdsNothing());
                    EXPECT_TRUE(loops[1].holdsNothing());
                    for (auto& loop : loops)
                    {
                        loop.callEveryHandlerEverGiven();
                        loop.letGoOfHandlers();
                    }
                }
            }
        }
    }
}

// The host sees the interfaces JUCE's view answers for, and the view it was given in every
// resize request.
TEST(ViewRunLoop, TheViewAnswersAsJucesViewAndIsTheOneResizeRequestsName)
{
    RecordingRunLoop loop;
    OpenEditor editor(loop);
    ASSERT_TRUE(editor.attached);
    for (const auto* iid : { &IPlugView::iid, &IPlugViewContentScaleSupport::iid, &FUnknown::iid })
    {
        void* object = nullptr;
        EXPECT_EQ(editor.view->queryInterface(*iid, &object), kResultOk);
        ASSERT_NE(object, nullptr);
        static_cast<FUnknown*>(object)->release();
    }
    // JUCE's view asks for its size as it attaches.
    ASSERT_FALSE(editor.frame.resizedViews.empty());
    for (auto* view : editor.frame.resizedViews)
        EXPECT_EQ(view, editor.view);
    editor.close(Close::removedFirst);
    editor.release();
    loop.letGoOfHandlers();
}

// A faulty host's automation point that is not a finite number, sent in a process call while the
// editor shows that parameter's slider: the editor's messages are still served and each call
// that serves them ends. A NaN that reached the slider made it post itself an update for ever,
// inside the one call that served the editor.
TEST(ViewRunLoop, AnAutomationPointThatIsNotAFiniteNumberLeavesTheOpenEditorServed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const auto* name : { "Dry/Wet", "DAC Prescaler" })
    {
        for (const double sent : { nan, infinity, -infinity })
        {
            SCOPED_TRACE(std::string(name) + " sent " + std::to_string(sent));
            RecordingRunLoop loop;
            OpenEditor editor(loop);
            ASSERT_TRUE(editor.attached);
            auto& host = editor.host;
            ASSERT_EQ(host.setup(512), kResultOk);
            host.start();
            const auto id = sdkhost::parameterIdNamed(*host.controller, name);
            std::vector<float> audio[2];
            sdkhost::fillWithNoise(audio, 512, 3);

            auto serveAWhile = [&loop] {
                const HangGuard guard("serving the editor after a non-finite automation point");
                for (int round = 0; round < 20; ++round)
                {
                    loop.serve();
                    loop.tick();
                    juce::Thread::sleep(10);
                }
            };

            sdkhost::OneChange before(id, 0, 0.25);
            ASSERT_EQ(host.process(audio, 512, &before), kResultOk);
            serveAWhile();
            sdkhost::OneChange change(id, 100, sent);
            ASSERT_EQ(host.process(audio, 512, &change), kResultOk);
            serveAWhile();

            editor.close(Close::frameFirst);
            editor.release();
            loop.letGoOfHandlers();
        }
    }
}
