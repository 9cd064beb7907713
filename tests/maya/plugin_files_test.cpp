// The three built plug-in files, read back from disk: exports, the
// MApiVersion bytes, the render lock's section, the host libraries imported.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct PluginFile {
    const char* name;
    const char* apiVersion;
};

const PluginFile kFiles[] = {
    {"QuorvexVideoOut.mll", "600"},
    {"QuorvexVideoOut7.mll", "700"},
    {"QuorvexVideoOut2008.mll", "200800"},
};

// A PE file in memory, addressed by RVA through its section table.
class PeFile {
public:
    explicit PeFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool ok() const { return bytes_.size() > 0x400; }
    const IMAGE_NT_HEADERS32* nt() const
    {
        auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
        return reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes_.data() + dos->e_lfanew);
    }
    std::vector<IMAGE_SECTION_HEADER> Sections() const
    {
        const IMAGE_SECTION_HEADER* first = IMAGE_FIRST_SECTION(nt());
        return std::vector<IMAGE_SECTION_HEADER>(first, first + nt()->FileHeader.NumberOfSections);
    }
    const char* At(DWORD rva) const
    {
        for (const auto& s : Sections())
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return bytes_.data() + s.PointerToRawData + (rva - s.VirtualAddress);
        return nullptr;
    }
    const char* Raw(const IMAGE_SECTION_HEADER& s) const { return bytes_.data() + s.PointerToRawData; }
    const IMAGE_DATA_DIRECTORY& Directory(int index) const
    {
        return nt()->OptionalHeader.DataDirectory[index];
    }

private:
    std::vector<char> bytes_;
};

std::string DistPath(const char* name) { return std::string(MAYA_DIST_DIR) + "/" + name; }

class PluginFiles : public testing::TestWithParam<PluginFile> {};

TEST_P(PluginFiles, ExportExactlyTheHostsThreeNames)
{
    PeFile pe(DistPath(GetParam().name));
    ASSERT_TRUE(pe.ok());
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
        pe.At(pe.Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress));
    ASSERT_NE(exports, nullptr);
    EXPECT_EQ(exports->NumberOfFunctions, 3u);
    auto* names = reinterpret_cast<const DWORD*>(pe.At(exports->AddressOfNames));
    auto* ordinals = reinterpret_cast<const WORD*>(pe.At(exports->AddressOfNameOrdinals));
    auto* functions = reinterpret_cast<const DWORD*>(pe.At(exports->AddressOfFunctions));
    std::vector<std::string> found;
    const char* apiVersion = nullptr;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        found.emplace_back(pe.At(names[i]));
        if (found.back() == "MApiVersion") apiVersion = pe.At(functions[ordinals[i]]);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"MApiVersion", "initializePlugin",
                                               "uninitializePlugin"}));
    // The data itself: the text and its terminator.
    ASSERT_NE(apiVersion, nullptr);
    const std::string expected = GetParam().apiVersion;
    EXPECT_EQ(std::string(apiVersion, expected.size() + 1), expected + '\0');
}

TEST_P(PluginFiles, RenderLockIsOneZeroByteAloneInASharedSection)
{
    PeFile pe(DistPath(GetParam().name));
    ASSERT_TRUE(pe.ok());
    int count = 0;
    for (const auto& s : pe.Sections()) {
        if (std::memcmp(s.Name, ".shared\0", 8) != 0) continue;
        ++count;
        EXPECT_EQ(s.Characteristics, 0xD0000040u);
        EXPECT_EQ(s.Misc.VirtualSize, 1u);
        ASSERT_GE(s.SizeOfRawData, 1u);
        EXPECT_EQ(pe.Raw(s)[0], 0);
    }
    EXPECT_EQ(count, 1);
}

// The by-value MObject is destroyed by its caller in this compiler's ABI, so
// nothing of Foundation.dll is called and it is not imported.
TEST_P(PluginFiles, ImportTheHostLibraries)
{
    PeFile pe(DistPath(GetParam().name));
    ASSERT_TRUE(pe.ok());
    auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
        pe.At(pe.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress));
    ASSERT_NE(import, nullptr);
    std::vector<std::string> libraries;
    for (; import->Name; ++import) libraries.emplace_back(pe.At(import->Name));
    for (const char* host : {"OpenMaya.dll", "OpenMayaRender.dll"})
        EXPECT_NE(std::find(libraries.begin(), libraries.end(), host), libraries.end()) << host;
}

INSTANTIATE_TEST_SUITE_P(All, PluginFiles, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<PluginFile>& info) {
                             return std::string("Maya") + info.param.apiVersion;
                         });

}  // namespace
