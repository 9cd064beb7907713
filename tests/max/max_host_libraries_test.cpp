// The testbed's 3ds max libraries before any plug-in: they export exactly
// the host's decorated names (and the testbed's plain records), the host's
// free functions answer and record as the host's would, and the host
// bitmap's storage reads through slot 30 with its faults.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "max_host.h"
#include "pe_file.h"
#include "testbed_max.h"

namespace {

using Names = std::vector<std::string>;

// Each testbed library must export exactly the host's decorated names plus the testbed's plain
// record functions, so a name missing from either list, or one extra, fails the comparison.
TEST(MaxHostLibraries, ExportTheHostsNames)
{
    struct Library {
        const char* file;
        // Names spelled in the MSVC decoration, calling convention and argument types included, so
        // any difference in the signature changes the string.
        Names host;      // as 3ds max's own library exports them
        Names testbed;   // the testbed's records
    } const libraries[] = {
        {"core.dll",
         {"?AddInterface@ClassDesc@@UAEXPAVFPInterface@@@Z", "?CenterWindow@@YAHPAUHWND__@@0@Z",
          "?GetInterface@ClassDesc@@UAEPAVFPInterface@@PAD@Z",
          "?GetInterface@ClassDesc@@UAEPAVFPInterface@@VInterface_ID@@@Z",
          "?GetRsrcString@ClassDesc@@UAEPADH@Z"},
         {"TestbedMaxCenterWindowCount", "TestbedMaxLastCenterWindow", "TestbedMaxResetCore"}},
        {"bmm.dll",
         {"??0BitmapIO@@QAE@XZ", "??1BitmapIO@@UAE@XZ", "?ChannelsRequired@BitmapIO@@UAEKXZ",
          "?Close@BitmapIO@@UAEHH@Z", "?CopyImageInfo@BitmapInfo@@QAEXPAV1@@Z",
          "?EvalMatch@BitmapIO@@UAEXPAD@Z", "?GetCfgFilename@BitmapIO@@UAEXPAD@Z",
          "?GetImageInfoDlg@BitmapIO@@UAEGPAUHWND__@@PAVBitmapInfo@@PBD@Z",
          "?GetImageName@BitmapIO@@UAEGPAVBitmapInfo@@PAD@Z",
          "?GetPaviFile@BitmapIO@@UAEPAUIAVIFile@@XZ",
          "?OpenOutput@BitmapIO@@UAEGPAVBitmapInfo@@PAVBitmap@@@Z",
          "?ProcessImageIOError@BitmapIO@@QAEGPAVBitmapInfo@@H@Z",
          "?ProcessImageIOError@BitmapIO@@QAEGPAVBitmapInfo@@PAD@Z", "?ReadCfg@BitmapIO@@UAEHXZ",
          "?ShowControl@BitmapIO@@UAEHPAUHWND__@@K@Z",
          "?ShowImage@BitmapIO@@UAEHPAUHWND__@@PAVBitmapInfo@@@Z",
          "?ValidatePiData@BitmapIO@@UAEHPAVBitmapInfo@@@Z", "?Write@BitmapIO@@UAEGH@Z",
          "?WriteCfg@BitmapIO@@UAEXXZ"},
         {"TestbedMaxIoErrorAt", "TestbedMaxIoErrorCount", "TestbedMaxLastBitmapIOCall",
          "TestbedMaxLiveDevices", "TestbedMaxResetBmm", "TestbedMaxSetIoErrorResult"}},
        {"maxutil.dll", {"?TBInsertAt@@YAHPAPAUTabHdr@@HHPAXHH@Z", "?zfree@@YAXPAPAX@Z"},
         {"TestbedMaxLastZfree", "TestbedMaxLiveBlocks", "TestbedMaxLogZfreeTo"}},
    };
    for (const Library& library : libraries) {
        SCOPED_TRACE(library.file);
        wchar_t path[MAX_PATH];
        // The library is loaded by file name, and GetModuleFileNameW gives the path of the copy
        // actually loaded, so the file read below is the one this process uses.
        ASSERT_NE(GetModuleFileNameW(LoadLibraryA(library.file), path, MAX_PATH), 0u);
        PeFile file;
        ASSERT_TRUE(file.Read(path));
        Names expected = library.host;
        expected.insert(expected.end(), library.testbed.begin(), library.testbed.end());
        // Both lists are sorted before comparing, so neither the export table's order nor the
        // rows' order matters; being vectors, a duplicate name still counts.
        std::sort(expected.begin(), expected.end());
        Names exported = file.ExportNames();
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, expected);
    }
}

// Finds an export of an already loaded module by its exact name and casts it to Fn; the caller
// must pick an Fn that matches the export's convention and arguments, and checks for null before
// calling.
template <class Fn>
Fn HostFunction(const char* library, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(library), name)));
}

// The two free functions (cdecl, the same in both compilers): CenterWindow
// records what it was asked, zfree frees a table block and clears the pointer.
TEST(MaxHostLibraries, FreeFunctionsRecord)
{
    // In the decoration, YAH is a cdecl function returning int, and the 0 repeats the first
    // argument type, HWND, which is why BOOL (*)(HWND, HWND) fits.
    auto centerWindow = HostFunction<BOOL (*)(HWND, HWND)>("core.dll", "?CenterWindow@@YAHPAUHWND__@@0@Z");
    ASSERT_NE(centerWindow, nullptr);
    HWND child = reinterpret_cast<HWND>(1), parent = reinterpret_cast<HWND>(2);
    // Resetting first makes the count below this call's alone; the second reset leaves the records
    // clear for later tests.
    TestbedMaxResetCore();
    // Handles 1 and 2 name no window, so the answer is FALSE, yet the pair is still recorded.
    EXPECT_FALSE(centerWindow(child, parent));  // no such windows
    void* gotChild = nullptr;
    void* gotParent = nullptr;
    TestbedMaxLastCenterWindow(&gotChild, &gotParent);
    EXPECT_EQ(TestbedMaxCenterWindowCount(), 1);
    EXPECT_EQ(gotChild, child);
    EXPECT_EQ(gotParent, parent);
    TestbedMaxResetCore();

    auto zfree = HostFunction<void (*)(void**)>("maxutil.dll", "?zfree@@YAXPAPAX@Z");
    ASSERT_NE(zfree, nullptr);
    void* empty = nullptr;
    // Even a null block is recorded: the pointer's address, and the block it held.
    zfree(&empty);
    void* pointer = nullptr;
    // Starting at a non-null 1 proves the record call wrote the null block rather than leaving
    // this value.
    void* block = reinterpret_cast<void*>(1);
    TestbedMaxLastZfree(&pointer, &block);
    EXPECT_EQ(pointer, &empty);
    EXPECT_EQ(block, nullptr);
}

TEST(MaxHostLibraries, FloatBitmapFaults)
{
    FloatBitmap map(3, 2);
    // In the 3x2 map, pixel (2, 1) gets R 0.25, G 0.5, B 0.75, A 1.0.
    map.Set(2, 1, 0.25f, 0.5f, 0.75f, 1.0f);
    void* storage = MaxHostBitmapStorage(map.bitmap());
    ASSERT_NE(storage, nullptr);
    float line[12] = {};
    // Through slot 30, as a device reads.
    MaxSlotResult call = CallSlot(storage, 30, {0, 1, 3, Arg(line)});
    EXPECT_EQ(call.eax, 1u);
    EXPECT_EQ(call.stackError, 0);
    EXPECT_EQ(line[8], 0.25f);
    EXPECT_EQ(line[10], 0.75f);
    map.FailLine(1);
    EXPECT_EQ(CallSlot(storage, 30, {0, 1, 3, Arg(line)}).eax, 0u);
    EXPECT_EQ(CallSlot(storage, 30, {0, 0, 3, Arg(line)}).eax, 1u);
    // All three slot 30 calls are counted, the failed one included.
    EXPECT_EQ(map.Reads(), 3);
    map.DropStorage(true);
    EXPECT_EQ(MaxHostBitmapStorage(map.bitmap()), nullptr);
}

}  // namespace
