#pragma once

#include "AssetsManager.h"
#include "Lua.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

class Controller;

// What every widget shares: it follows one node of the machine tree, runs its own Lua state
// and is its own look-and-feel. The node's attributes reach the virtual handlers below through
// updateState; the component side of each handler lives in Widget<T>.
class ValueTreeWidget : public juce::ValueTree::Listener, public Lua, public juce::LookAndFeel_V4
{
public:
    ValueTreeWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                    Controller* owner);
    ~ValueTreeWidget() override;

    // True when the node names an image that could not be loaded.
    virtual bool hasInvalidImage() const;

    // The look-and-feel drawing overrides go here, between the image check and the button
    // operations.

    // Script-facing button operations; only button widgets act on them.
    virtual void setToggled(bool on);
    virtual void setRadio(int groupId);
    virtual void setToggable(bool toggable);

    // Applies one attribute of the node by calling its handler with the node's current values.
    virtual void updateState(const juce::Identifier& property);

    virtual void uuidChanged(const juce::var& uuid);
    virtual void positionChanged(const juce::var& x, const juce::var& y);
    virtual void sizeChanged(const juce::var& width, const juce::var& height);
    virtual void imageChanged(const juce::var& src);
    virtual void framesChanged(const juce::var& count);
    virtual void visibilityChanged(const juce::var& hidden);
    virtual void luaChanged(const juce::var& code);
    virtual void textChanged(const juce::var& text);
    virtual void insetsChanged(const juce::var& firstInset, const juce::var& secondInset);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeParentChanged(juce::ValueTree& tree) override;

    juce::Image image;   // the strip named by `src`, at the asset density of the moment it was set
    int frames = 1;      // never below 1
    int inset2 = 0;      // top inset of a slider track
    int inset1 = 0;      // bottom inset of a slider track
    AssetsManager* assets;          // not owned
    juce::ValueTree state;          // the widget's node; the widget listens to it
    juce::UndoManager* undoManager; // handed on to child widgets; never used here
    Controller* controller;         // the editor that built the widget; not owned

protected:
    // Sends a change message for every property of the node, so that a finished widget class
    // applies the initial values through its own handlers. The count is read again after every
    // message: a handler may add properties to the node.
    void resendProperties();
};
