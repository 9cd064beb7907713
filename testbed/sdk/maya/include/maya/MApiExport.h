// Import and export markers of the testbed's Maya libraries: a plug-in
// includes these headers and links the libraries' import libraries, as it
// would against the host's own kit.
#pragma once

#ifdef TESTBED_MAYA_BUILDING_FOUNDATION
#define FOUNDATION_API __declspec(dllexport)
#else
#define FOUNDATION_API __declspec(dllimport)
#endif

#ifdef TESTBED_MAYA_BUILDING_OPENMAYA
#define OPENMAYA_API __declspec(dllexport)
#else
#define OPENMAYA_API __declspec(dllimport)
#endif

#ifdef TESTBED_MAYA_BUILDING_OPENMAYARENDER
#define OPENMAYARENDER_API __declspec(dllexport)
#else
#define OPENMAYARENDER_API __declspec(dllimport)
#endif
