// The class descriptor as the MSVC-built host calls it: all 49 slots by
// number with the stack checked and what each gives (the plug-in's own, the
// headers' inline defaults, core.dll's), the class identifier written
// through the hidden result pointer, one interface table shared by the
// plug-in's inline slots and core.dll's, and that table given back to
// maxutil.dll's zfree by the destructor: as slot 0, and at unload when the
// process ends.
#include <fstream>
#include <iterator>
#include <string>

#include "max_test_host.h"

namespace {

TEST(MaxDescriptor, EverySlot)
{
    MaxDescriptor* desc = TheHost().Descriptor();
    ASSERT_NE(desc, nullptr);
    void** const table = reinterpret_cast<void**>(reinterpret_cast<BYTE*>(desc) + 4);
    ASSERT_EQ(*table, nullptr) << "the descriptor starts with no interface table";
    const long blocks = TestbedMaxLiveBlocks();

    // core.dll's AddInterface, called as the host's code calls it, makes the
    // table through maxutil.dll.
    MaxInterface* first = MaxHostNewInterface(0x11, 0x22, "first");
    MaxInterface* second = MaxHostNewInterface(0x33, 0x44, "second");
    MaxHostAddInterface(desc, first);
    ASSERT_NE(*table, nullptr);
    EXPECT_EQ(TestbedMaxLiveBlocks(), blocks + 1);

    uint32_t classId[2] = {0xCCCCCCCC, 0xCCCCCCCC};
    uint32_t subClassId[2] = {0xCCCCCCCC, 0xCCCCCCCC};
    int rect[4] = {};
    auto expect = [desc](const std::vector<SlotCase>& cases) {
        for (const SlotCase& c : cases) {
            SCOPED_TRACE("slot " + std::to_string(c.slot));
            ExpectGives(c, CallSlot(desc, c.slot, c.args));
        }
    };
    // Create: a device, as the host deletes it.
    const MaxSlotResult created = CallSlot(desc, 2, {0});
    EXPECT_EQ(created.stackError, 0);
    auto* device = reinterpret_cast<MaxDevice*>(static_cast<UINT_PTR>(created.eax));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(HostDevice(device).openMode(), 0);
    MaxHostDeleteDevice(device);
    EXPECT_EQ(TestbedMaxLiveDevices(), 0);

    expect({
        {1, {}, Gives::Word, 1, nullptr},
        {3, {0}, Gives::Word, 0, nullptr},
        {4, {0}, Gives::Word, 0, nullptr},
        {5, {}, Gives::Text, 0, "Quorvex Video Out"},
        {6, {}, Gives::Word, 0xB30, nullptr},
        {7, {Arg(classId)}, Gives::Word, Arg(classId), nullptr},  // the hidden result pointer
        {8, {}, Gives::Text, 0, "Bitmap I/O"},
        {9, {0}, Gives::Word, 1, nullptr},
        {10, {}, Gives::Word, 0, nullptr},
        {11, {0}, Gives::Nothing, 0, nullptr},
        {12, {0}, Gives::Nothing, 0, nullptr},
        {13, {}, Gives::Word, 0, nullptr},
        {14, {0}, Gives::Word, 0, nullptr},
        {15, {}, Gives::Word, 0, nullptr},
        {16, {0}, Gives::Word, 0, nullptr},
        {17, {0}, Gives::Word, 0, nullptr},
        {18, {0}, Gives::Word, 0, nullptr},
        {19, {0, 0}, Gives::Word, 0, nullptr},
        {20, {}, Gives::Word, 0, nullptr},
        {21, {0}, Gives::Word, 0, nullptr},
        {22, {0}, Gives::Word, 0, nullptr},
        {23, {}, Gives::Word, 0x7fffffff, nullptr},
        {24, {}, Gives::Word, 0, nullptr},
        {25, {}, Gives::Word, 0, nullptr},
        {26, {}, Gives::Word, 0, nullptr},
        {27, {0}, Gives::Word, 0, nullptr},
        {28, {0xFFFF0005}, Gives::Word, 0, nullptr},  // a 16-bit identifier in a whole word
        {29, {0}, Gives::Nothing, 0, nullptr},
        {30, {0, 0, 0, 0}, Gives::Nothing, 0, nullptr},
        {31, {0, 0, 0, 0}, Gives::Nothing, 0, nullptr},
        {32, {0}, Gives::Nothing, 0, nullptr},
        {33, {1}, Gives::Word, 0, nullptr},  // core.dll's: the testbed host has no texts for it
        {34, {0}, Gives::Nothing, 0, nullptr},
        {35, {}, Gives::Word, 0, nullptr},
        {36, {0}, Gives::Word, 0, nullptr},
        {37, {0}, Gives::Word, 0, nullptr},
        {38, {0, 0}, Gives::Nothing, 0, nullptr},
        {39, {0}, Gives::Word, 0, nullptr},
        {40, {0x00FF00FF, 0, Arg(rect)}, Gives::Bool, 0, nullptr},
        {41, {}, Gives::Word, 1, nullptr},
        {42, {0}, Gives::Word, Arg(first), nullptr},
        {43, {Arg("first")}, Gives::Word, Arg(first), nullptr},
        {43, {Arg("third")}, Gives::Word, 0, nullptr},
        {44, {0x11, 0x22}, Gives::Word, Arg(first), nullptr},  // the identifier by value
        {44, {0x33, 0x44}, Gives::Word, 0, nullptr},
        {45, {Arg(second)}, Gives::Nothing, 0, nullptr},
        {41, {}, Gives::Word, 2, nullptr},
        {42, {1}, Gives::Word, Arg(second), nullptr},
        {44, {0x33, 0x44}, Gives::Word, Arg(second), nullptr},
    });
    // Clearing sets the count only: the block stays.
    void* const block = *table;
    expect({
        {46, {}, Gives::Nothing, 0, nullptr},
        {41, {}, Gives::Word, 0, nullptr},
        {47, {Arg(subClassId)}, Gives::Word, Arg(subClassId), nullptr},
        {48, {1001, 1, 2, 3}, Gives::Word, 0, nullptr},
    });
    EXPECT_EQ(classId[0], 0x75D710F9u);
    EXPECT_EQ(classId[1], 0x6CD71AE2u);
    EXPECT_EQ(subClassId[0], 0xFFFFFFFFu);
    EXPECT_EQ(subClassId[1], 0xFFFFFFFFu);
    EXPECT_EQ(*table, block);

    // 0 without the free flag: ~ClassDesc gives the table back through zfree
    // on this+4, and the descriptor itself stays.
    const MaxSlotResult destroyed = CallSlot(desc, 0, {0});
    EXPECT_EQ(destroyed.stackError, 0);
    EXPECT_EQ(destroyed.eax, Arg(desc));
    void* freedPointer = nullptr;
    void* freedBlock = nullptr;
    TestbedMaxLastZfree(&freedPointer, &freedBlock);
    EXPECT_EQ(freedPointer, table);
    EXPECT_EQ(freedBlock, block);
    EXPECT_EQ(*table, nullptr);
    EXPECT_EQ(TestbedMaxLiveBlocks(), blocks);
    EXPECT_EQ(CallSlot(desc, 41).eax, 0u);
}

// A process that ends with the plug-in loaded (it pins itself, so that is
// its unload): its descriptor's table goes back through maxutil.dll's zfree.
TEST(MaxDescriptor, InterfaceTableFreedAtUnload)
{
    char path[MAX_PATH];
    const std::string exe(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    const std::string folder = exe.substr(0, exe.find_last_of('\\') + 1);
    const std::string log = folder + "unload_" + std::to_string(GetCurrentProcessId()) + ".log";
    DeleteFileA(log.c_str());

    std::string command = "\"" + folder + "max_unload_child.exe\" \"" + log + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);

    // "table <this+4> <block>" from the child, then maxutil.dll's
    // "zfree <pointer> <block>" lines.
    std::ifstream in(log);
    std::string what, pointer, block;
    ASSERT_TRUE(in >> what >> pointer >> block);
    EXPECT_EQ(what, "table");
    EXPECT_NE(block, "00000000");
    std::vector<std::string> freed;
    for (std::string w, p, b; in >> w >> p >> b;) freed.push_back(w + " " + p + " " + b);
    EXPECT_EQ(freed, std::vector<std::string>{"zfree " + pointer + " " + block});
    in.close();
    DeleteFileA(log.c_str());
}

}  // namespace
