// The host's interface bases, with their inline bodies: an interface
// (BaseInterface, FPInterface) and an object that serves interfaces from a
// table it holds (InterfaceServer, BaseInterfaceServer).
#pragma once

#include "tab.h"

class BaseInterface;

// One virtual and no virtual destructor.
class InterfaceServer {
public:
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }  // 0
};

enum LifetimeType { noRelease, immediateRelease, wantsRelease, serverControlled };
class InterfaceNotifyCallback;

#define BASEINTERFACE_ID Interface_ID(0, 1)

// Nine virtuals, no virtual destructor.
class BaseInterface : public InterfaceServer {
public:
    BaseInterface* GetInterface(Interface_ID id) override  // 0
    {
        return id == BASEINTERFACE_ID ? this : nullptr;
    }
    virtual Interface_ID GetID() { return BASEINTERFACE_ID; }                        // 1
    virtual LifetimeType LifetimeControl() { return noRelease; }                     // 2
    virtual bool RegisterNotifyCallback(InterfaceNotifyCallback*) { return false; }  // 3
    virtual void UnRegisterNotifyCallback(InterfaceNotifyCallback*) {}               // 4
    virtual BaseInterface* AcquireInterface() { return this; }                       // 5
    virtual void ReleaseInterface() {}                                               // 6
    virtual void DeleteInterface() {}                                                // 7
    virtual BaseInterface* CloneInterface(void* = nullptr) { return nullptr; }       // 8
};

// A function-published interface, as a class descriptor keeps them. The name
// is the testbed's own way for core.dll to find one by name.
class FPInterface : public BaseInterface {
public:
    virtual const TCHAR* TestbedName() { return nullptr; }  // 9
};

class BaseInterfaceServer : public InterfaceServer {
public:
    BaseInterface* GetInterface(Interface_ID id) override  // 0
    {
        for (int i = 0; i < interfaces.Count(); i++) {
            BaseInterface* entry = interfaces[i];
            if (entry->GetID() == id) return entry->AcquireInterface();
        }
        return nullptr;
    }
    virtual int NumInterfaces() const { return interfaces.Count(); }                // 1
    virtual BaseInterface* GetInterfaceAt(int i) const { return interfaces[i]; }    // 2

    // Not virtual: each interface still held is told to go, then the table goes.
    ~BaseInterfaceServer()
    {
        for (int i = 0; i < interfaces.Count(); i++)
            if (interfaces[i]) interfaces[i]->DeleteInterface();
    }

    Tab<BaseInterface*> interfaces;
};
