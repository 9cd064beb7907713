/*
 * Selects the class and main interface IDs at compile time by TESTBED_CORE_ENG, so one source
 * builds either library.
 */
#include "main_class.h"

#include "vrx/vrx_ids.h"

#if TESTBED_CORE_ENG
const CLSID& MainClassId() { return CLSID_VrxCoreEng; }
const IID& MainInterfaceId() { return IID_IVrxCoreEng; }
#else
const CLSID& MainClassId() { return CLSID_VrxCore; }
const IID& MainInterfaceId() { return IID_IVrxCore; }
#endif
