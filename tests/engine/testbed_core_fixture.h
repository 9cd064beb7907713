// The fixture of the tests of the testbed core engine itself: a held
// "VrxCore.DLL" with nothing chosen to fail, and its main interface reached
// as the plug-in reaches it. Every test ends with each reference released.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "core_engine_test_support.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_core.h"
#include "vrx/vrx_ids.h"

using DllGetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// The library's class factory for the class, QueryInterfaced for iid.
inline HRESULT GetMainInterface(const TestbedCoreEngine& lib, REFCLSID clsid, REFIID iid,
                                void** out)
{
    auto getClassObject = lib.Entry<DllGetClassObjectFn>("DllGetClassObject");
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

// Base is testing::Test, or testing::TestWithParam<...> for a parameterised suite.
template <class Base = testing::Test>
class TestbedCoreFixture : public Base {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core_.loaded());
        core_.Reset();
        ASSERT_EQ(GetMainInterface(core_, CLSID_VrxCore, IID_IVrxCore,
                                   reinterpret_cast<void**>(&main_)),
                  S_OK);
    }
    void TearDown() override
    {
        if (main_) main_->Release();
        core_.Reset();
        ExpectNoLiveTestbedObjects();
    }

    TestbedCoreEngine core_{L"VrxCore.DLL"};
    IVrxCore* main_ = nullptr;
};
