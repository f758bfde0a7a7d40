/*
 * Builds a panel's or container's child widgets from its node and owns them. Each child element's
 * type is looked up in a fixed table that maps it to a maker function constructing the matching
 * widget class, and types missing from the table are skipped. The built widgets are stored in
 * `widgets` and added as child components in document order. The node's properties are then sent
 * again so that its script sees the children. The destructor detaches the children before deleting
 * them, newest first.
 */
#include "ContainerBasedWidget.h"

#include "CableOrigin.h"
#include "IDs.h"
#include "ImageButtonBasedWidget.h"
#include "LabelBasedWidget.h"
#include "SliderBasedWidget.h"
#include "TextButtonBasedWidget.h"

namespace
{
using Maker = std::unique_ptr<juce::Component> (*)(AssetsManager*, const juce::ValueTree&, juce::UndoManager*,
                                                    Controller*, const juce::String&);

// There is one instantiation per widget class, so the table can hold plain function pointers. Each
// returns the new widget as a juce::Component that the caller owns.
template <typename W>
std::unique_ptr<juce::Component> make(AssetsManager* assetsManager, const juce::ValueTree& node,
                                      juce::UndoManager* undo, Controller* owner,
                                      const juce::String& name)
{
    return std::make_unique<W>(assetsManager, node, undo, owner, name);
}

struct Kind
{
    // Held by reference to the identifier defined in IDs, not copied.
    const juce::Identifier& element;
    Maker make;
};

// The whole vocabulary: any other element builds nothing.
const Kind kinds[] = {
    { IDs::AnalogKnob, make<SliderBasedWidget> },
    { IDs::ZeroSnapKnob, make<SliderBasedWidget> },
    { IDs::ValueDisplay, make<SliderBasedWidget> },
    { IDs::PitchWheel, make<SliderBasedWidget> },
    { IDs::SequenceFader, make<SliderBasedWidget> },
    { IDs::UpDownButton, make<SliderBasedWidget> },
    { IDs::SequenceMeter, make<SliderBasedWidget> },
    { IDs::ToggleButton, make<ImageButtonBasedWidget> },
    { IDs::RadioButton, make<ImageButtonBasedWidget> },
    { IDs::MomentaryButton, make<ImageButtonBasedWidget> },
    { IDs::PopupButton, make<ImageButtonBasedWidget> },
    { IDs::StepButton, make<ImageButtonBasedWidget> },
    { IDs::TextButton, make<TextButtonBasedWidget> },
    { IDs::Label, make<LabelBasedWidget> },
    { IDs::StaticDecoration, make<ComponentBasedWidget> },
    { IDs::DeviceName, make<ComponentBasedWidget> },
    { IDs::Placeholder, make<ComponentBasedWidget> },
    { IDs::CVTrimKnob, make<ComponentBasedWidget> },
    { IDs::AudioInputSocket, make<ComponentBasedWidget> },
    { IDs::AudioOutputSocket, make<ComponentBasedWidget> },
    { IDs::CVInputSocket, make<ComponentBasedWidget> },
    { IDs::CVOutputSocket, make<ComponentBasedWidget> },
    { IDs::PatchBrowseGroup, make<ComponentBasedWidget> },
    { IDs::SampleBrowseGroup, make<ComponentBasedWidget> },
    // Nested ones are plain components: only a top-level panel builds children.
    { IDs::Panel, make<ComponentBasedWidget> },
    { IDs::Container, make<ComponentBasedWidget> },
    { IDs::CableOrigin, make<CableOrigin> },
};
} // namespace

ContainerBasedWidget::ContainerBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                           juce::UndoManager* undo, Controller* owner,
                                           const juce::String& name)
    : ComponentBasedWidget(assetsManager, node, undo, owner, name)
{
    // Any other node type builds no children and leaves `widgets` empty.
    if (state.hasType(IDs::Panel) || state.hasType(IDs::Container))
        buildChildren();

    // Again, now that the children exist: the node's script sees them on this run.
    resendProperties();
}

ContainerBasedWidget::~ContainerBasedWidget()
{
    // Child components are removed first, so that none is still attached to this component when
    // `widgets` deletes it below.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent(i);

    // Deleting from the end frees the widgets in the reverse of their building order.
    for (int i = widgets.size(); --i >= 0;)
        widgets.remove(i);
}

void ContainerBasedWidget::buildChildren()
{
    // By index: a child's construction may touch the tree, which would invalidate an iterator.
    for (int i = 0; i < state.getNumChildren(); ++i)
    {
        auto widget = createWidget(state.getChild(i));
        if (widget == nullptr)
            continue;

        // Ownership moves to `widgets` before the component is attached; the component hierarchy
        // only points at the widget.
        auto* added = widgets.add(widget.release());
        // Shown whatever its `hidden` said: the controller decides what shows later.
        added->setVisible(true);
        // A z-order of -1 puts the child in front, so later document elements draw over earlier
        // ones.
        addChildComponent(added, -1);
    }
}

std::unique_ptr<juce::Component> ContainerBasedWidget::createWidget(const juce::ValueTree& child)
{
    const auto type = child.getType();
    // This is a linear search of the table, and the first entry whose identifier matches the type
    // wins. The child's `Name` attribute is passed to the new widget.
    for (const auto& kind : kinds)
        if (type == kind.element)
            return kind.make(assets, child, undoManager, controller, child[IDs::Name].toString());
    // Returns null for any type not in the table, and buildChildren skips that child.
    return nullptr;
}
