// The About box: shown modally over the host window, centred on it, ended by
// OK with 1 and by Escape with 0; other commands leave it open.
#include "about_box_driver.h"

namespace {

TEST(MaxAbout, EndsWithOkAndEscape)
{
    ASSERT_NE(TheHost().plugin(), nullptr);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        INT_PTR result;
    } const cases[] = {
        {"OK", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 1},
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 0},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestbedMaxResetCore();
        DeviceHolder device;
        AboutBoxDriver about(device.get());
        HWND dialog = about.Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(GetParent(dialog), TheHost().window());

        // Any other command is answered and leaves the box open.
        auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
        ASSERT_NE(proc, nullptr);
        EXPECT_EQ(proc(dialog, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0), TRUE);
        EXPECT_EQ(proc(dialog, WM_MOUSEMOVE, 0, 0), FALSE);
        EXPECT_TRUE(IsWindow(dialog));

        PostMessageA(dialog, c.message, c.wParam, 0);
        EXPECT_EQ(about.Result(), c.result);
        EXPECT_FALSE(IsWindow(dialog));

        void* child = nullptr;
        void* parent = nullptr;
        TestbedMaxLastCenterWindow(&child, &parent);
        EXPECT_EQ(TestbedMaxCenterWindowCount(), 1);
        EXPECT_EQ(child, dialog);
        EXPECT_EQ(parent, TheHost().window());
    }
}

}  // namespace
