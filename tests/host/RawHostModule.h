#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <cstring>

#include <dlfcn.h>

/** The built module opened the way a VST3 host on Linux opens it: dlopen, ModuleEntry and
    GetPluginFactory, with no JUCE in between; closed with ModuleExit and dlclose. */
class RawHostModule
{
public:
    using GetFactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();
    using ModuleEntryFunction = bool (*) (void*);
    using ModuleExitFunction = bool (*)();

    RawHostModule() = default;
    RawHostModule (const RawHostModule&) = delete;
    RawHostModule& operator= (const RawHostModule&) = delete;

    ~RawHostModule() { close(); }

    /** Opens the module and asks it for its factory; false (with everything undone) when a step
        fails. */
    bool open()
    {
        handle = ::dlopen (ORBELUNE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;

        const auto entry = reinterpret_cast<ModuleEntryFunction> (::dlsym (handle, "ModuleEntry"));
        moduleExit = reinterpret_cast<ModuleExitFunction> (::dlsym (handle, "ModuleExit"));
        getFactory = reinterpret_cast<GetFactoryFunction> (::dlsym (handle, "GetPluginFactory"));

        entered = entry != nullptr && moduleExit != nullptr && getFactory != nullptr && entry (handle);
        factory = entered ? getFactory() : nullptr;

        if (factory == nullptr)
            close();

        return factory != nullptr;
    }

    /** The audio component, created through the factory as a host creates it; it builds a
        processor, which lives until the component is released. Null when the factory gives none. */
    Steinberg::FUnknown* createAudioComponent() const
    {
        for (Steinberg::int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};
            void* object = nullptr;

            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
                && std::strcmp (info.category, "Audio Module Class") == 0
                && factory->createInstance (info.cid, Steinberg::FUnknown::iid, &object) == Steinberg::kResultOk)
                return static_cast<Steinberg::FUnknown*> (object);
        }

        return nullptr;
    }

    /** Makes the plug-in crash in its own code, as a host with a broken stream would: the
        component's setState is given a stream pointer that points nowhere, and the plug-in faults
        at its first use of it, reading there. Returns only when the component was no component. */
    static void crashInsideThePlugIn (Steinberg::FUnknown* component, void* nowhere)
    {
        Steinberg::Vst::IComponent* audioComponent = nullptr;

        if (component != nullptr
            && component->queryInterface (Steinberg::Vst::IComponent_iid, reinterpret_cast<void**> (&audioComponent)) == Steinberg::kResultOk)
            audioComponent->setState (static_cast<Steinberg::IBStream*> (nowhere));
    }

    void close()
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
            moduleExit();

        if (handle != nullptr)
            ::dlclose (handle);

        factory = nullptr;
        entered = false;
        handle = nullptr;
    }

    GetFactoryFunction getFactory = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    bool entered = false;
};
