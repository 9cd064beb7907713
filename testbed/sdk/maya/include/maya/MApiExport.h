// Import and export markers of the testbed's Maya libraries, built as the
// host's own are (clang in MSVC mode). Only code built the same way includes
// these headers: the libraries themselves and the host side that calls a
// plug-in. A plug-in meets them through its own declarations.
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
