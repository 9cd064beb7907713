// The three built plug-in files, read back from disk: exports, the
// MApiVersion bytes, the render lock's section, and what they import from
// Maya: exactly the decorated names of the host calls, each found among the
// exports of that version's libraries as built for the testbed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "pe_file.h"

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

// Library (as the file names it) and decorated name of every host call.
const std::set<std::pair<std::string, std::string>> kMayaImports = {
    {"FOUNDATION.dll", "??1MObject@@QAE@XZ"},
    {"OpenMaya.dll", "??0MStatus@@QAE@W4MStatusCode@0@@Z"},
    {"OpenMaya.dll", "??0MFnPlugin@@QAE@AAVMObject@@PBD11PAVMStatus@@@Z"},
    {"OpenMaya.dll", "??1MFnPlugin@@UAE@XZ"},
    {"OpenMayaRender.dll", "??0MRenderCallback@@QAE@XZ"},
    {"OpenMayaRender.dll", "??1MRenderCallback@@UAE@XZ"},
    {"OpenMayaRender.dll", "?addCallback@MRenderCallback@@SAXPAV1@H@Z"},
    {"OpenMayaRender.dll", "?removeCallback@MRenderCallback@@SAXPAV1@@Z"},
    {"OpenMayaRender.dll",
     "?shadowCastCallback@MRenderCallback@@UAE_NABVMRenderShadowData@@@Z"},
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring DistPath(const char* name) { return Wide(std::string(MAYA_DIST_DIR) + "/" + name); }

bool IsMayaLibrary(const std::string& library)
{
    std::string lower(library);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    return lower == "foundation.dll" || lower == "openmaya.dll" || lower == "openmayarender.dll";
}

class PluginFiles : public testing::TestWithParam<PluginFile> {
protected:
    void SetUp() override { ASSERT_TRUE(pe_.Read(DistPath(GetParam().name))); }
    PeFile pe_;
};

TEST_P(PluginFiles, ExportExactlyTheHostsThreeNames)
{
    std::vector<std::string> names = pe_.ExportNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MApiVersion", "initializePlugin",
                                               "uninitializePlugin"}));
    EXPECT_EQ(pe_.ExportedFunctionCount(), 3u);
    // The data itself: the text and its terminator.
    const std::string expected = std::string(GetParam().apiVersion) + '\0';
    const std::vector<BYTE> text =
        pe_.Bytes(pe_.ExportRva("MApiVersion"), static_cast<DWORD>(expected.size()));
    EXPECT_EQ(std::string(text.begin(), text.end()), expected);
}

TEST_P(PluginFiles, RenderLockIsOneZeroByteAloneInASharedSection)
{
    const IMAGE_SECTION_HEADER* shared = pe_.Section(".shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Characteristics, 0xD0000040u);
    EXPECT_EQ(shared->Misc.VirtualSize, 1u);
    EXPECT_EQ(pe_.Bytes(shared->VirtualAddress, 1), std::vector<BYTE>{0});
}

// Exactly the host calls, under the names Maya's libraries export; no name
// of this compiler's own scheme anywhere.
TEST_P(PluginFiles, ImportTheHostCallsByTheirDecoratedNames)
{
    std::set<std::pair<std::string, std::string>> maya;
    for (const PeImport& import : pe_.Imports()) {
        EXPECT_NE(import.name.compare(0, 2, "_Z"), 0) << import.library << " " << import.name;
        if (IsMayaLibrary(import.library)) maya.insert({import.library, import.name});
    }
    EXPECT_EQ(maya, kMayaImports);
}

// The same names among the exports of the version's libraries as built for
// the testbed, which are compiled as the host's are.
TEST_P(PluginFiles, HostLibrariesOfItsVersionExportEveryImport)
{
    for (const auto& import : kMayaImports) {
        PeFile library;
        const std::string path =
            std::string(MAYA_TESTBED_DIR) + "/" + GetParam().apiVersion + "/" + import.first;
        ASSERT_TRUE(library.Read(Wide(path))) << path;
        const std::vector<std::string> exports = library.ExportNames();
        EXPECT_NE(std::find(exports.begin(), exports.end(), import.second), exports.end())
            << import.first << " " << import.second;
    }
}

INSTANTIATE_TEST_SUITE_P(All, PluginFiles, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<PluginFile>& info) {
                             return std::string("Maya") + info.param.apiVersion;
                         });

}  // namespace
