// Import and export markers of the testbed's host libraries: core.dll,
// bmm.dll and maxutil.dll. A plug-in links against their import libraries
// as it would against the host's own.
#pragma once

#ifdef TESTBED_MAX_BUILD_CORE
#define MAX_CORE_API __declspec(dllexport)
#else
#define MAX_CORE_API __declspec(dllimport)
#endif

#ifdef TESTBED_MAX_BUILD_BMM
#define MAX_BMM_API __declspec(dllexport)
#else
#define MAX_BMM_API __declspec(dllimport)
#endif

#ifdef TESTBED_MAX_BUILD_UTIL
#define MAX_UTIL_API __declspec(dllexport)
#else
#define MAX_UTIL_API __declspec(dllimport)
#endif

// Host operations that the plug-ins never override keep a default and sit
// only to hold their slot number. They take no arguments and answer 0.
#define MAX_HOST_SLOT(n) \
    virtual int HostSlot##n() { return 0; }

// The ten slots d0 to d9 of that kind (no argument: 0 to 9).
#define MAX_HOST_SLOT_TENS(d) \
    MAX_HOST_SLOT(d##0) MAX_HOST_SLOT(d##1) MAX_HOST_SLOT(d##2) MAX_HOST_SLOT(d##3) \
    MAX_HOST_SLOT(d##4) MAX_HOST_SLOT(d##5) MAX_HOST_SLOT(d##6) MAX_HOST_SLOT(d##7) \
    MAX_HOST_SLOT(d##8) MAX_HOST_SLOT(d##9)
