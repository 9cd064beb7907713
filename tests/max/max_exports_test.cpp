// The plug-in as the host first meets it: its five exports and the one
// shared text buffer.
#include <string.h>

#include "max_test_host.h"

namespace {

using TextFn = const char* (*)();
using IntFn = int (*)();
using ULongFn = unsigned long (*)();

TEST(MaxExports, FindTheOneClass)
{
    MaxHost& host = TheHost();
    ASSERT_NE(host.plugin(), nullptr);
    EXPECT_EQ(host.Export<IntFn>("LibNumberClasses")(), 1);
    EXPECT_EQ(host.Export<ULongFn>("LibVersion")(), 0x1AF40D00u);
    EXPECT_EQ(host.Export<IntFn>("CanAutoDefer")(), 0);
    EXPECT_NE(host.Descriptor(0), nullptr);
    EXPECT_EQ(host.Descriptor(1), nullptr);
    EXPECT_EQ(host.Descriptor(-1), nullptr);
    EXPECT_STREQ(host.Export<TextFn>("LibDescription")(), "Quorvex Video Out");
}

// Every text comes through one buffer: an earlier answer changes under the host.
TEST(MaxExports, TextsShareOneBuffer)
{
    const char* description = TheHost().Export<TextFn>("LibDescription")();
    const MaxSlotResult call = CallSlot(TheHost().Descriptor(), 8);
    EXPECT_EQ(call.stackError, 0);
    const char* category = ResultText(call);
    EXPECT_EQ(description, category);
    EXPECT_STREQ(description, "Bitmap I/O");
}

}  // namespace
