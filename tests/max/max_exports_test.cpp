// The plug-in as the host first meets it: its five exports and the one
// shared text buffer.
#include <string.h>

#include <vector>

#include "max_test_host.h"

namespace {

// Each export called by the host side as 3ds max calls it (cdecl: the caller
// pops), with what it must give.
TEST(MaxExports, FindTheOneClass)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> args;
        enum { Value, Text, NonNull } gives;
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {"LibNumberClasses", {}, Case::Value, 1, nullptr},
        {"LibVersion", {}, Case::Value, 0x1AF40D00u, nullptr},
        {"CanAutoDefer", {}, Case::Value, 0, nullptr},
        {"LibDescription", {}, Case::Text, 0, "Quorvex Video Out"},
        {"LibClassDesc", {0}, Case::NonNull, 0, nullptr},
        {"LibClassDesc", {1}, Case::Value, 0, nullptr},
        {"LibClassDesc", {0xFFFFFFFFu}, Case::Value, 0, nullptr},
    };
    const MaxHost& host = TheHost();
    ASSERT_NE(host.plugin(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        const MaxSlotResult call = host.CallExport(c.name, c.args, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(call.stackError, 0);
        switch (c.gives) {
        case Case::Value: EXPECT_EQ(call.eax, c.value); break;
        case Case::Text: EXPECT_STREQ(ResultText(call), c.text); break;
        case Case::NonNull: EXPECT_NE(call.eax, 0u); break;
        }
    }
    EXPECT_EQ(host.CallExport("LibClassDesc", {0}).eax, Arg(host.Descriptor(0)));
}

// Every text comes through one buffer: an earlier answer changes under the host.
TEST(MaxExports, TextsShareOneBuffer)
{
    const char* description = ResultText(TheHost().CallExport("LibDescription"));
    const MaxSlotResult call = CallSlot(TheHost().Descriptor(), 8);
    EXPECT_EQ(call.stackError, 0);
    const char* category = ResultText(call);
    EXPECT_EQ(description, category);
    EXPECT_STREQ(description, "Bitmap I/O");
}

}  // namespace
