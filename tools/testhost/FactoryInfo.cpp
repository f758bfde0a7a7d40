/*
 * Loads a VST3 bundle's Linux module directly, without JUCE's hosting, and copies its factory's
 * vendor details and per-class descriptions into plain strings. readFactoryInfo calls ModuleEntry,
 * GetPluginFactory and ModuleExit in that order. readClass reads each class through the richest
 * factory interface that answers: IPluginFactory3's Unicode info, then IPluginFactory2, then the
 * plain IPluginFactory. Fixed-size SDK text fields are cut at their first zero or at their
 * capacity, whichever comes first. Each failed step leaves loaded false and an error naming the
 * step.
 */
#include "FactoryInfo.h"

#include <pluginterfaces/base/ipluginbase.h>

namespace testhost
{
namespace
{
using ModuleEntryFunction = bool (*)(void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

juce::String hexOf(const Steinberg::TUID id)
{
    // A TUID is 16 bytes, so this gives 32 hex digits; a group size of 0 puts no spaces between
    // them.
    return juce::String::toHexString(id, (int) sizeof(Steinberg::TUID), 0).toUpperCase();
}

juce::String fromUtf16(const Steinberg::char16* text, size_t capacity)
{
    // Counts up to the first zero but never past capacity, so a field filled to the brim with no
    // terminator is still read only inside its array.
    size_t length = 0;
    while (length < capacity && text[length] != 0)
        ++length;
    return juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(text)),
                        length);
}

template <size_t N>
juce::String fromChars(const char (&text)[N])
{
    // strnlen bounds the read by the array's size N, as fromUtf16 does for the wide fields.
    return juce::String::fromUTF8(text, (int) strnlen(text, N));
}

// Releases a COM-style interface when it goes out of scope.
template <typename Interface>
struct Released
{
    Interface* pointer = nullptr;
    ~Released()
    {
        if (pointer != nullptr)
            pointer->release();
    }
};

template <typename Interface>
Interface* queryInterface(Steinberg::IPluginFactory* factory)
{
    void* result = nullptr;
    // A failed query yields null, which readClass treats as the interface being absent.
    if (factory->queryInterface(Interface::iid, &result) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Interface*>(result);
}

FactoryClass readClass(Steinberg::IPluginFactory* factory, Steinberg::int32 index)
{
    FactoryClass result;

    // Both references are held until readClass returns; either may be null when the factory lacks
    // that interface.
    Released<Steinberg::IPluginFactory3> factory3 { queryInterface<Steinberg::IPluginFactory3>(factory) };
    Released<Steinberg::IPluginFactory2> factory2 { queryInterface<Steinberg::IPluginFactory2>(factory) };

    Steinberg::PClassInfoW infoW {};
    Steinberg::PClassInfo2 info2 {};
    if (factory3.pointer != nullptr && factory3.pointer->getClassInfoUnicode(index, &infoW) == Steinberg::kResultOk)
    {
        result.classId = hexOf(infoW.cid);
        result.category = fromChars(infoW.category);
        result.name = fromUtf16(infoW.name, Steinberg::PClassInfo::kNameSize);
        result.subCategories = fromChars(infoW.subCategories);
        result.vendor = fromUtf16(infoW.vendor, Steinberg::PClassInfo2::kVendorSize);
        result.version = fromUtf16(infoW.version, Steinberg::PClassInfo2::kVersionSize);
        result.sdkVersion = fromUtf16(infoW.sdkVersion, Steinberg::PClassInfo2::kVersionSize);
        result.cardinality = infoW.cardinality;
        result.hasExtendedInfo = true;
    }
    else if (factory2.pointer != nullptr && factory2.pointer->getClassInfo2(index, &info2) == Steinberg::kResultOk)
    {
        result.classId = hexOf(info2.cid);
        result.category = fromChars(info2.category);
        result.name = fromChars(info2.name);
        result.subCategories = fromChars(info2.subCategories);
        result.vendor = fromChars(info2.vendor);
        result.version = fromChars(info2.version);
        result.sdkVersion = fromChars(info2.sdkVersion);
        result.cardinality = info2.cardinality;
        result.hasExtendedInfo = true;
    }
    else
    {
        // Plain IPluginFactory info has only ID, category, name and cardinality, so the other
        // strings stay empty and hasExtendedInfo stays false; if even this call fails, the class
        // comes back with every field at its default.
        Steinberg::PClassInfo info {};
        if (factory->getClassInfo(index, &info) == Steinberg::kResultOk)
        {
            result.classId = hexOf(info.cid);
            result.category = fromChars(info.category);
            result.name = fromChars(info.name);
            result.cardinality = info.cardinality;
        }
    }
    return result;
}
} // namespace

const FactoryClass* FactoryInfo::findCategory(const juce::String& category) const
{
    // Returns the first class in factory order whose category matches exactly, case included.
    for (const auto& c : classes)
        if (c.category == category)
            return &c;
    return nullptr;
}

juce::File moduleFileOf(const juce::String& bundlePath)
{
    const juce::File bundle(bundlePath);
    // For /x/Foo.vst3 this gives /x/Foo.vst3/Contents/x86_64-linux/Foo.so; the architecture folder
    // is fixed.
    return bundle.getChildFile("Contents/x86_64-linux").getChildFile(bundle.getFileNameWithoutExtension() + ".so");
}

FactoryInfo readFactoryInfo(const juce::String& bundlePath)
{
    FactoryInfo result;
    const auto file = moduleFileOf(bundlePath);

    // dlopen shares the handle with any host that already opened the module; the module
    // counts its entries and exits, so this visit leaves such a host undisturbed.
    juce::DynamicLibrary library;
    if (!library.open(file.getFullPathName()))
    {
        result.error = "cannot open " + file.getFullPathName();
        return result;
    }

    auto entry = reinterpret_cast<ModuleEntryFunction>(library.getFunction("ModuleEntry"));
    auto exit = reinterpret_cast<ModuleExitFunction>(library.getFunction("ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactoryFunction>(library.getFunction("GetPluginFactory"));
    if (entry == nullptr || exit == nullptr || getFactory == nullptr)
    {
        result.error = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
        return result;
    }
    // ModuleEntry receives the library's native handle; when it fails, ModuleExit is not called
    // and the factory is never asked for.
    if (!entry(library.getNativeHandle()))
    {
        result.error = "ModuleEntry failed";
        return result;
    }

    {
        // The inner scope releases the factory before ModuleExit runs.
        Released<Steinberg::IPluginFactory> factory { getFactory() };
        if (factory.pointer == nullptr)
            result.error = "GetPluginFactory returned null";
        else
        {
            Steinberg::PFactoryInfo info {};
            if (factory.pointer->getFactoryInfo(&info) == Steinberg::kResultOk)
            {
                result.vendor = fromChars(info.vendor);
                result.url = fromChars(info.url);
                result.email = fromChars(info.email);
            }
            // countClasses is asked again on each turn; each index adds one entry, even one whose
            // info could not be read.
            for (Steinberg::int32 i = 0; i < factory.pointer->countClasses(); ++i)
                result.classes.push_back(readClass(factory.pointer, i));
            result.loaded = true;
        }
    }

    // Runs whether or not a factory came back, pairing the successful ModuleEntry; the
    // DynamicLibrary closes the module when it leaves scope after this.
    exit();
    return result;
}
} // namespace testhost
