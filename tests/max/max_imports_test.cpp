// The plug-in file as 3ds max's loader sees it: from core.dll, bmm.dll and
// maxutil.dll it imports exactly the host functions it uses, each under the
// decorated name 3ds max's libraries export, and no g++ name from anywhere.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "max_test_host.h"
#include "pe_file.h"

namespace {

using Names = std::set<std::string>;

// Lowercases each byte so library names match the lowercase keys however the import table spells
// them; going through unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The plug-in must import from the three host libraries exactly the decorated names listed, and no
// import from any library may carry a g++ name.
TEST(MaxImports, TheHostsDecoratedNamesOnly)
{
    const std::string path = PluginPath();
    PeFile file;
    ASSERT_TRUE(file.Read(std::wstring(path.begin(), path.end())));

    const std::map<std::string, Names> expected = {
        {"core.dll",
         {"?GetRsrcString@ClassDesc@@UAEPADH@Z",
          "?GetInterface@ClassDesc@@UAEPAVFPInterface@@VInterface_ID@@@Z",
          "?GetInterface@ClassDesc@@UAEPAVFPInterface@@PAD@Z",
          "?AddInterface@ClassDesc@@UAEXPAVFPInterface@@@Z",
          "?CenterWindow@@YAHPAUHWND__@@0@Z"}},
        {"bmm.dll",
         {"??0BitmapIO@@QAE@XZ",
          "??1BitmapIO@@UAE@XZ",
          "?ShowImage@BitmapIO@@UAEHPAUHWND__@@PAVBitmapInfo@@@Z",
          "?GetCfgFilename@BitmapIO@@UAEXPAD@Z",
          "?ReadCfg@BitmapIO@@UAEHXZ",
          "?WriteCfg@BitmapIO@@UAEXXZ",
          "?ValidatePiData@BitmapIO@@UAEHPAVBitmapInfo@@@Z",
          "?ChannelsRequired@BitmapIO@@UAEKXZ",
          "?GetImageInfoDlg@BitmapIO@@UAEGPAUHWND__@@PAVBitmapInfo@@PBD@Z",
          "?GetImageName@BitmapIO@@UAEGPAVBitmapInfo@@PAD@Z",
          "?GetPaviFile@BitmapIO@@UAEPAUIAVIFile@@XZ",
          "?EvalMatch@BitmapIO@@UAEXPAD@Z",
          "?ProcessImageIOError@BitmapIO@@QAEGPAVBitmapInfo@@H@Z",
          "?CopyImageInfo@BitmapInfo@@QAEXPAV1@@Z"}},
        {"maxutil.dll", {"?zfree@@YAXPAPAX@Z"}},
    };
    std::map<std::string, Names> host;
    for (const PeImport& import : file.Imports()) {
        // rfind with position 0 answers 0 only when the name begins with "_Z", the prefix of g++
        // mangled names; this runs on every import, system libraries included.
        EXPECT_NE(import.name.rfind("_Z", 0), 0u) << import.library << " " << import.name;
        const std::string library = Lower(import.library);
        // Imports from other libraries are left out, so only the three host libraries are
        // compared.
        if (expected.count(library)) host[library].insert(import.name);
    }
    // Whole maps of sets are compared: a missing library, a missing name or an extra name fails,
    // while order and repeated imports do not.
    EXPECT_EQ(host, expected);
}

}  // namespace
