// The executable-name test and the reading of the render-data record, as
// tables of cases.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "executable_name.h"
#include "render_data.h"
#include "render_image.h"

namespace {

struct NameCase {
    const char* path;
    bool passes;
};

TEST(ExecutableName, OnlyMayaExeAfterTheLastBackslashInAnyCase)
{
    const NameCase cases[] = {
        {"C:\\Program Files\\Host\\bin\\maya.exe", true},
        {"C:\\bin\\MAYA.EXE", true},
        {"C:\\bin\\Maya.Exe", true},
        {"\\maya.exe", true},
        {"C:\\bin\\mayabatch.exe", false},
        {"C:\\bin\\maya.exe.bak", false},
        {"C:\\bin\\maya.ex", false},
        {"C:\\bin\\xmaya.exe", false},
        {"C:\\maya.exe\\other.exe", false},
        {"C:\\bin\\", false},
        {"maya.exe", false},   // no backslash: empty name
        {"C:/bin/maya.exe", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMayaExecutablePath(c.path, static_cast<DWORD>(std::strlen(c.path))), c.passes)
            << c.path;
}

// A cut path is compared over its length only: what follows in memory is
// never read as part of the name.
TEST(ExecutableName, LengthBoundsTheName)
{
    const char path[] = "C:\\bin\\maya.exe.bak";
    EXPECT_TRUE(IsMayaExecutablePath(path, 15));
    EXPECT_FALSE(IsMayaExecutablePath(path, 16));
}

struct RecordCase {
    int kind;
    int width;
    int height;
    bool shown;
};

TEST(RenderRecord, KindAndSizeDecideBeforeAnythingElse)
{
    const RecordCase cases[] = {
        {1, 64, 48, true},
        {1, 1, 1, true},
        {1, 65535, 1, true},
        {1, 32767, 16384, true},   // 2147418112 bytes: fits in an int
        {1, 32768, 16384, false},  // 2^31 bytes
        {1, 65535, 65535, false},
        {1, 0, 48, false},
        {1, 64, 0, false},
        {0, 64, 48, false},
        {2, 64, 48, false},
        {-1, 64, 48, false},
        {0x101, 64, 48, false},
    };
    int pixel = 0;
    for (const auto& c : cases) {
        const MayaRenderRecord data = MakeRenderData(c.kind, c.width, c.height, &pixel);
        RenderImage image = {-1, -1, nullptr};
        EXPECT_EQ(ReadRenderImage(&data, &image), c.shown)
            << c.kind << " " << c.width << "x" << c.height;
        if (c.shown) {
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
            EXPECT_EQ(image.pixels, &pixel);
        }
    }
}

}  // namespace
