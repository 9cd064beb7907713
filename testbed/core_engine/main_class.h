// Which core-engine library this build is: "VrxCore.DLL" (class
// CLSID_VrxCore, main interface IVrxCore) or, built with TESTBED_CORE_ENG,
// "VrxCoreEng.DLL" (CLSID_VrxCoreEng, IVrxCoreEng).
#pragma once

#include <windows.h>

const CLSID& MainClassId();
const IID& MainInterfaceId();
