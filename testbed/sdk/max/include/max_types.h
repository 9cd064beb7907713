// The testbed's 3ds max declarations, compiled only in MSVC mode (clang,
// i686-pc-windows-msvc) so that names, layouts and calls are 3ds max's own:
// the basic types, the import and export markers of core.dll, bmm.dll and
// maxutil.dll, and the two 8-byte identifiers.
#pragma once

#include "msvc_module.h"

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

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned short UWORD;
typedef unsigned long DWORD;
typedef unsigned long ULONG;
typedef unsigned long ULONG_PTR;
typedef int INT_PTR;
typedef char TCHAR;
typedef unsigned long COLORREF;
typedef ULONG_PTR SClass_ID;
typedef short BlockID;
// The result and status word of the bitmap library.
typedef unsigned short BMMRES;

enum { FALSE = 0, TRUE = 1 };

// Handles as the Windows headers declare them, so that names decorate alike.
struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
struct IAVIFile;
typedef IAVIFile* PAVIFILE;

// Host classes that only travel as pointers here.
class ActionTable;
class Animatable;
class ILoad;
class INode;
class IObjParam;
class IParamMap2;
class ISave;
class Interface;
class Manipulator;
class ParamBlockDesc2;
class ParamMap2UserDlgProc;
class Rect;
class ReferenceMaker;
class ReferenceTarget;

typedef enum { IO_OK = 0, IO_END = 1, IO_ERROR = 2 } IOResult;

// Two 32-bit words with a copy constructor of their own: the shape of the
// host's identifiers, which MSVC therefore passes by value in the argument
// area and returns through a hidden result pointer.
class IdWords {
public:
    IdWords(ULONG aa, ULONG bb) : a(aa), b(bb) {}
    IdWords(const IdWords& other) : a(other.a), b(other.b) {}
    IdWords& operator=(const IdWords& other)
    {
        a = other.a;
        b = other.b;
        return *this;
    }
    bool operator==(const IdWords& other) const { return a == other.a && b == other.b; }

    ULONG a, b;
};

// A plug-in class identifier; "none" is both words all ones.
class Class_ID : public IdWords {
public:
    Class_ID() : IdWords(0xFFFFFFFF, 0xFFFFFFFF) {}
    Class_ID(ULONG aa, ULONG bb) : IdWords(aa, bb) {}
};

// An interface identifier, the same shape.
class Interface_ID : public IdWords {
public:
    Interface_ID() : IdWords(0xFFFFFFFF, 0xFFFFFFFF) {}
    Interface_ID(ULONG aa, ULONG bb) : IdWords(aa, bb) {}
};

static_assert(sizeof(Class_ID) == 8 && sizeof(Interface_ID) == 8, "two 32-bit words");
