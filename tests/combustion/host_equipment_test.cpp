// The testbed's combustion itself: what the plug-in tests rely on to be true.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug_text_capture.h"
#include "host_main_window.h"
#include "slot_call.h"
#include "test_thread.h"

namespace {

// An object whose vtable holds thiscall operations taking 0, 1 and 2
// arguments, each answering with what it got.
struct FakeObject {
    void* const* vtable;
    int base;
};

int __thiscall TakesNone(FakeObject* self) { return self->base; }
int __thiscall TakesOne(FakeObject* self, int a) { return self->base + a; }
int __thiscall TakesTwo(FakeObject* self, int a, int b) { return self->base + a * b; }

void* const kFakeVtable[] = {reinterpret_cast<void*>(TakesNone), reinterpret_cast<void*>(TakesOne),
                             reinterpret_cast<void*>(TakesTwo)};

// A call with the declared arguments leaves the stack pointer where it was;
// one argument more or less moves it by 4 bytes, which is what shows an
// operation declared with the wrong arguments.
TEST(CombustionHostEquipment, SlotCallSeesTheStackMove)
{
    FakeObject object = {kFakeVtable, 100};
    struct Case {
        unsigned slot;
        std::vector<uint32_t> args;
        int32_t stackMoved;
    };
    const Case cases[] = {
        {0, {}, 0},     {1, {5}, 0},    {2, {3, 4}, 0},
        {1, {}, 4},     {2, {3}, 4},    {0, {7}, -4},   {1, {5, 6}, -4},
    };
    for (const Case& c : cases) {
        SlotCall r = {};
        switch (c.args.size()) {
        case 0: r = CallMemberSlot(&object, c.slot); break;
        case 1: r = CallMemberSlot(&object, c.slot, {c.args[0]}); break;
        default: r = CallMemberSlot(&object, c.slot, {c.args[0], c.args[1]}); break;
        }
        EXPECT_EQ(r.stackMoved, c.stackMoved) << "slot " << c.slot << " with " << c.args.size();
        if (c.stackMoved == 0) {
            const uint32_t expected = c.slot == 0   ? 100
                                      : c.slot == 1 ? 100 + c.args[0]
                                                    : 100 + c.args[0] * c.args[1];
            EXPECT_EQ(r.eax, expected) << "slot " << c.slot;
        }
    }
}

TEST(CombustionHostEquipment, DebugTextsInOrderFromEveryThread)
{
    DebugTextCapture capture;
    OutputDebugStringA("one\n");
    TestThread([] { OutputDebugStringA("two\n"); }).Join();
    OutputDebugStringA("");
    EXPECT_EQ(capture.Take(), (std::vector<std::string>{"one\n", "two\n", ""}));
    EXPECT_TRUE(capture.Take().empty());
}

// The main window exists, as a top-level window of this process found by its
// class name, before anything is loaded, and is gone after Close.
TEST(CombustionHostEquipment, MainWindowLivesUntilClosed)
{
    HostMainWindow window("[combustion] equipment test", "[combustion] untitled");
    ASSERT_NE(window.hwnd(), nullptr);
    EXPECT_EQ(FindWindowA("[combustion] equipment test", nullptr), window.hwnd());
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(window.hwnd(), &pid), window.threadId());
    EXPECT_EQ(pid, GetCurrentProcessId());
    EXPECT_TRUE(window.Close());
    EXPECT_FALSE(IsWindow(window.hwnd()));
}

}  // namespace
