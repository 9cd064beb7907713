// The six built files, read back: each loads, its entry point pins it and
// subclasses a window that bears one of its host names (and no other), its
// version resource holds the stated values in Japanese (1041, code page 932),
// it exports exactly its names, and it imports from the system only what
// Windows XP has. Every case loads a fresh copy of the file, since a loaded
// file stays for the process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pe_file.h"
#include "test_windows.h"
#include "xp_system_imports.h"

namespace {

struct Deliverable {
    const char* file;
    const char* description;
    const char* company;
    const char* fileVersion;
    const char* productVersion;
    std::vector<std::string> hostNames;
    const char* foreignTitle;  // a host window of another deliverable
    bool adapterBuilt;         // set as each adapter lands: until then nothing is exported
    std::vector<std::string> exports;
    std::vector<std::string> hostLibraries;  // the host's own libraries it imports
};

const char kQuorvex[] = "Quorvex Co., Ltd.";
const std::vector<std::string> kMayaLibraries = {"Foundation.dll", "OpenMaya.dll", "OpenMayaRender.dll"};

const Deliverable kDeliverables[] = {
    {"Quorvex Video Out.dll", "Mirage External Video Out Plug-in", kQuorvex, "4.52.001", "4.52",
     {"Mirage"}, "Maya", true,
     {"PI_About", "PI_Close", "PI_Finish", "PI_Msg", "PI_Open", "PI_Parameters",
      "PI_SequenceFinish", "PI_SequenceStart", "PI_Start", "PI_Work"},
     {}},
    {"QuorvexVideoOut.mll", "Maya 6 External Video Out Plug-in", kQuorvex, "4.52.001", "4.52",
     {"Maya"}, "Autodesk Maya", true, {"MApiVersion", "initializePlugin", "uninitializePlugin"},
     kMayaLibraries},
    {"QuorvexVideoOut7.mll", "Maya 7 External Video Out Plug-in", kQuorvex, "4.52.001", "4.52",
     {"Maya"}, "Autodesk Maya", true, {"MApiVersion", "initializePlugin", "uninitializePlugin"},
     kMayaLibraries},
    {"QuorvexVideoOut2008.mll", "Maya 2008 External Video Out Plug-in",
     "Helbrin Quorvex Co., Ltd.", "5.01.001", "5.01", {"Maya", "Autodesk Maya"}, "maya", true,
     {"MApiVersion", "initializePlugin", "uninitializePlugin"}, kMayaLibraries},
    {"QuorvexVideoOut.fbp", "combustion External Video Out Plug-in", kQuorvex, "4.52.001", "4.52",
     {"[combustion]", "[Autodesk Combustion]"}, "combustion", true, {"FrameBufferFactory"}, {}},
    {"QuorvexVideoOut.bmi", "3ds max External Video Out Plug-in", kQuorvex, "4.52.001", "4.52",
     {"3DSMAX", "RADIOSITY_LIGHT_QUEUE"}, "3dsmax", true,
     {"CanAutoDefer", "LibClassDesc", "LibDescription", "LibNumberClasses", "LibVersion"},
     {"core.dll", "bmm.dll", "maxutil.dll"}},
};

std::string BuiltFile(const Deliverable& d) { return ExecutableFolder() + "dist\\" + d.file; }

// A fresh copy of the file, loaded as a library of its own.
std::string FreshCopy(const Deliverable& d)
{
    static int serial = 0;
    const std::string folder = ExecutableFolder() + "copies\\";
    if (serial == 0) {
        // Copies left by earlier runs (those still loaded elsewhere stay).
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((folder + found.cFileName).c_str());
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    const std::string copy = folder + std::to_string(GetCurrentProcessId()) + "_" +
                             std::to_string(++serial) + "_" + d.file;
    EXPECT_TRUE(CopyFileA(BuiltFile(d).c_str(), copy.c_str(), FALSE)) << copy;
    return copy;
}

const IMAGE_NT_HEADERS* NtHeaders(HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
}

bool InsideModule(const void* address, HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const BYTE* p = static_cast<const BYTE*>(address);
    return p >= base && p < base + NtHeaders(module)->OptionalHeader.SizeOfImage;
}

std::vector<std::string> ExportedNames(HMODULE module)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DATA_DIRECTORY& entry =
        NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (entry.VirtualAddress == 0)
        return names;
    const IMAGE_EXPORT_DIRECTORY* directory =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const DWORD* nameOffsets = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    for (DWORD i = 0; i < directory->NumberOfNames; ++i)
        names.push_back(reinterpret_cast<const char*>(base + nameOffsets[i]));
    // Exports by ordinal only would carry no name: count every address too.
    EXPECT_EQ(directory->NumberOfFunctions, directory->NumberOfNames);
    std::sort(names.begin(), names.end());
    return names;
}

std::string VersionString(const std::vector<BYTE>& info, const char* field)
{
    char* text = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\041103a4\\") + field;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length))
        return "<missing>";
    return std::string(text);
}

// "4.52.001" as the fixed part's two version words.
std::pair<DWORD, DWORD> VersionWords(const std::string& text)
{
    DWORD part[4] = {};
    sscanf(text.c_str(), "%lu.%lu.%lu.%lu", &part[0], &part[1], &part[2], &part[3]);
    return {MAKELONG(part[1], part[0]), MAKELONG(part[3], part[2])};
}

// The Japanese version resource itself, read from the file mapped as data
// (the 3ds max file carries an English one beside it).
std::vector<BYTE> JapaneseVersionResource(const std::string& path)
{
    HMODULE file = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!file) return {};
    std::vector<BYTE> bytes;
    HRSRC found = FindResourceExA(file, MAKEINTRESOURCEA(16) /* RT_VERSION */, MAKEINTRESOURCEA(1),
                                  MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN));
    if (found) {
        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(file, found)));
        bytes.assign(data, data + SizeofResource(file, found));
    }
    FreeLibrary(file);
    return bytes;
}

TEST(Deliverables, VersionResourceInJapaneseHoldsTheStatedValues)
{
    for (const Deliverable& d : kDeliverables) {
        SCOPED_TRACE(d.file);
        std::vector<BYTE> info = JapaneseVersionResource(BuiltFile(d));
        ASSERT_FALSE(info.empty());

        WORD* translation = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                                   reinterpret_cast<void**>(&translation), &length));
        ASSERT_EQ(length, 4u);  // one language
        EXPECT_EQ(translation[0], 0x0411);
        EXPECT_EQ(translation[1], 932);

        EXPECT_EQ(VersionString(info, "CompanyName"), d.company);
        EXPECT_EQ(VersionString(info, "FileDescription"), d.description);
        EXPECT_EQ(VersionString(info, "FileVersion"), d.fileVersion);
        EXPECT_EQ(VersionString(info, "ProductVersion"), d.productVersion);
        EXPECT_EQ(VersionString(info, "OriginalFilename"), d.file);
        EXPECT_NE(VersionString(info, "LegalCopyright").find(d.company), std::string::npos);

        VS_FIXEDFILEINFO* fixed = nullptr;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(std::make_pair(fixed->dwFileVersionMS, fixed->dwFileVersionLS),
                  VersionWords(d.fileVersion));
        EXPECT_EQ(std::make_pair(fixed->dwProductVersionMS, fixed->dwProductVersionLS),
                  VersionWords(d.productVersion));
    }
}

bool IsHostLibrary(const Deliverable& d, const std::string& dll)
{
    for (const std::string& library : d.hostLibraries)
        if (lstrcmpiA(library.c_str(), dll.c_str()) == 0) return true;
    return false;
}

// Read from the file itself: every function it imports from the system is on
// the list of what Windows XP has (the host's own libraries aside), nothing
// is loaded late past that list, and the header asks for no later system
// than XP (5.1), which the loader would refuse.
TEST(Deliverables, ImportOnlyWhatWindowsXpHas)
{
    for (size_t i = 0; i < kXpSystemImportCount; ++i)
        EXPECT_LE(kXpSystemImports[i].since, kWindowsXp)
            << kXpSystemImports[i].dll << " " << kXpSystemImports[i].function << " is on the list";

    for (const Deliverable& d : kDeliverables) {
        SCOPED_TRACE(d.file);
        PeFile file;
        ASSERT_TRUE(file.Read(BuiltFile(d)));
        const IMAGE_OPTIONAL_HEADER32& h = file.Headers().OptionalHeader;
        const std::pair<WORD, WORD> xp(5, 1);
        EXPECT_LE(std::make_pair(h.MajorOperatingSystemVersion, h.MinorOperatingSystemVersion), xp);
        EXPECT_LE(std::make_pair(h.MajorSubsystemVersion, h.MinorSubsystemVersion), xp);
        EXPECT_FALSE(file.HasDelayImports());

        const std::vector<PeImport> imports = file.Imports();
        EXPECT_FALSE(imports.empty());
        for (const PeImport& import : imports) {
            if (IsHostLibrary(d, import.library)) continue;
            if (!FindXpSystemImport(import.library, import.name))
                ADD_FAILURE() << d.file << " imports " << import.library << " " << import.name
                              << ": not in xp_system_imports.cpp (add it only with the first"
                              << " Windows release that has it, XP or earlier)";
        }
    }
}

// Loads a fresh copy with a window of that title present; returns whether the
// copy subclassed it. Checks on the way that the copy pins itself and exports
// exactly its names.
bool LoadWithWindow(const Deliverable& d, const std::string& title)
{
    HWND window = CreateTestWindow("QvxPlain", title.c_str());
    EXPECT_NE(window, nullptr);
    const std::string copy = FreshCopy(d);
    HMODULE module = LoadLibraryA(copy.c_str());
    EXPECT_NE(module, nullptr) << copy << " error " << GetLastError();
    if (!module) {
        DestroyWindow(window);
        return false;
    }
    const bool hooked = InsideModule(reinterpret_cast<void*>(WindowProcedure(window)), module);

    std::vector<std::string> expected = d.adapterBuilt ? d.exports : std::vector<std::string>();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ExportedNames(module), expected);

    // Pinned: the host's FreeLibrary leaves it loaded, its window procedure
    // still in place.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA(copy.c_str()), module);
    EXPECT_EQ(InsideModule(reinterpret_cast<void*>(WindowProcedure(window)), module), hooked);

    // A host window that appears after load is never searched for.
    HWND later = CreateTestWindow("QvxPlain", d.hostNames[0].c_str());
    EXPECT_FALSE(InsideModule(reinterpret_cast<void*>(WindowProcedure(later)), module));
    SendMessageA(later, WM_ACTIVATEAPP, 0, 0);
    DestroyWindow(later);

    EXPECT_TRUE(DestroyWindow(window));
    return hooked;
}

TEST(Deliverables, EachFileLoadsPinsItselfAndHooksOnlyItsHostsWindows)
{
    for (const Deliverable& d : kDeliverables) {
        SCOPED_TRACE(d.file);
        for (const std::string& name : d.hostNames) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(LoadWithWindow(d, name + " - scene"));
        }
        SCOPED_TRACE(d.foreignTitle);
        EXPECT_FALSE(LoadWithWindow(d, d.foreignTitle));
    }
}

}  // namespace
