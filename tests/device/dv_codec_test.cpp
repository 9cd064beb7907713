// The DV codec stand-ins: each build exports exactly the entry points its
// scenario names, and none beside this executable means neither is found.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the executable's directory, trailing separator included, cut at the last backslash or
// slash. The codec builds sit in subfolders below it.
std::string ExeDir()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of("\\/") + 1);
}

// The names in a loaded module's export directory.
std::vector<std::string> ExportNames(HMODULE module)
{
    // Reads the export table straight from the mapped image: the DOS header, then the NT headers
    // at e_lfanew, then the export data directory. A module without that directory yields an empty
    // list.
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (!dir.VirtualAddress) return names;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* rvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    // Only named exports are listed, in name-table order, which the PE format keeps sorted. That
    // is why the expected lists are alphabetical.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char*>(base + rvas[i]));
    return names;
}

TEST(DvCodecTest, EachBuildExportsExactlyItsEntryPoints)
{
    const struct {
        const char* file;
        std::vector<std::string> names;
    } cases[] = {
        {"both\\QDVSOFTH.dll", {"SoftCodecDecodeDV", "SoftCodecEncodeDV"}},
        {"both\\QDVSOFT.dll", {"SoftCodecDecodeDV", "SoftCodecEncodeDV"}},
        {"no_encode\\QDVSOFTH.dll", {"SoftCodecDecodeDV"}},
        {"no_decode\\QDVSOFTH.dll", {"SoftCodecEncodeDV"}},
    };
    for (const auto& c : cases) {
        HMODULE module = LoadLibraryA((ExeDir() + c.file).c_str());
        ASSERT_NE(module, nullptr) << c.file;
        EXPECT_EQ(ExportNames(module), c.names) << c.file;
        FreeLibrary(module);
    }
}

TEST(DvCodecTest, NoneBesideTheExecutableIsFoundByName)
{
    // A bare name makes LoadLibrary search its usual path, the executable's directory included. A
    // null result shows that no library of either name is found there.
    EXPECT_EQ(LoadLibraryA("QDVSOFTH.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("QDVSOFT.dll"), nullptr);
}

}  // namespace
