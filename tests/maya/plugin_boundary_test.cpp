// The plug-in at Maya's binary interface, every call made by the host side
// built as the host is and checked there: the entries (the MObject copy, the
// MStatus through the hidden result pointer, the function set made on the
// copy), the callback object Maya constructed, and each of its four slots,
// the deleting destructor on an object of the host's own making.
#include "plugin_fixture.h"

namespace {

class Boundary : public PluginSuite {
protected:
    static void SetUpTestSuite() { OpenSuite(); }
    static void TearDownTestSuite() { CloseSuite(); }
    static std::string Line(const char* what, const void* object)
    {
        char line[96];
        snprintf(line, sizeof line, "%s %p", what, object);
        return line;
    }
};

TEST_F(Boundary, EntriesKeepTheHostsConvention)
{
    struct Case {
        const char* entry;
        int (MayaHost::*call)(int);
        const char* functionSet;
    };
    const Case cases[] = {
        {"initializePlugin", &MayaHost::Initialize,
         "MFnPlugin 7 \"Quorvex Co., Ltd.\" \"6.0\" \"Any\" NULL"},
        {"uninitializePlugin", &MayaHost::Uninitialize,
         "MFnPlugin 7 \"Unknown\" \"Unknown\" \"Any\" NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        MayaHost::ClearLog();
        EXPECT_EQ((host_->*c.call)(7), 0);
        const TestbedMayaEntryCall& call = host_->lastEntryCall();
        // MStatus(kSuccess) made through the hidden pointer: three bytes, no more.
        EXPECT_EQ(std::vector<int>(call.status, call.status + 4),
                  (std::vector<int>{0, 0xFF, 1, TESTBED_MAYA_RESULT_FILL}));
        EXPECT_TRUE(call.returnedResultSlot);
        EXPECT_EQ(call.stackError, 0);
        EXPECT_FALSE(call.copyStillAlive) << "the MObject copy was not destroyed";
        EXPECT_EQ(call.objectFaults, 0) << "an MObject destroyed twice or never made";
        EXPECT_TRUE(call.functionSetOnCopy);
        const auto log = MayaHost::Log();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log.front(), c.functionSet);
        EXPECT_EQ(log.back(), "~MFnPlugin 7");  // its 16 bytes left as made
    }
    EXPECT_TRUE(MayaHost::Callbacks().empty());
}

TEST_F(Boundary, CallbackIsMayasObjectWithSlotsInMayasOrder)
{
    ASSERT_EQ(host_->Initialize(1), 0);
    const auto callbacks = MayaHost::Callbacks();
    ASSERT_EQ(callbacks.size(), 1u);
    void* callback = callbacks[0];
    // Made by Maya's constructor at load, its data word still in place.
    EXPECT_TRUE(MayaHost::CallbackIntact(callback));

    MayaHost::ClearLog();
    int shadowData[32] = {};
    const TestbedMayaSlotCall shadow = CallSlot(callback, 1, {Word(shadowData)});
    EXPECT_EQ(shadow.stackError, 0);
    EXPECT_EQ(shadow.eax & 0xFF, 1u);
    EXPECT_EQ(MayaHost::Log(), std::vector<std::string>{Line("shadowCastCallback", callback)});

    uint32_t pixel = 0;
    const MayaRenderRecord refused = MakeRenderData(0, 64, 48, &pixel);
    const TestbedMayaSlotCall render = CallSlot(callback, 2, {Word(&refused)});
    const TestbedMayaSlotCall post = CallSlot(callback, 3, {Word(&refused)});
    EXPECT_EQ(render.stackError, 0);
    EXPECT_EQ(render.eax & 0xFF, 0u);
    EXPECT_EQ(post.stackError, 0);
    EXPECT_EQ(post.eax & 0xFF, 1u);
    ASSERT_EQ(host_->Uninitialize(1), 0);
}

// Slot 0 on an object the host made and gave the plug-in's table: the flags
// word decides whether the block is freed; Maya's destructor runs once
// either way and the object itself comes back.
TEST_F(Boundary, DeletingDestructorEndsInMayasDestructor)
{
    ASSERT_EQ(host_->Initialize(1), 0);
    void* callback = MayaHost::Callbacks().at(0);
    ASSERT_EQ(host_->Uninitialize(1), 0);
    for (const unsigned int flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        void* object = TestbedMayaNewCallbackLike(callback);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(MayaHost::CallbackIntact(object));
        const int faults = MayaHost::CallbackFaults();
        MayaHost::ClearLog();
        const TestbedMayaSlotCall destroyed = CallSlot(object, 0, {flags});
        EXPECT_EQ(destroyed.stackError, 0);
        EXPECT_EQ(destroyed.eax, Word(object));
        EXPECT_EQ(MayaHost::Log(), std::vector<std::string>{Line("~MRenderCallback", object)});
        EXPECT_FALSE(MayaHost::CallbackIntact(object));
        EXPECT_EQ(MayaHost::CallbackFaults(), faults);
        EXPECT_EQ(TestbedMayaBlockInUse(object) != 0, flags == 0) << "freed only with bit 0";
        if (flags == 0) TestbedMayaFreeBlock(object);
    }
    // The plug-in's own object is untouched.
    EXPECT_TRUE(MayaHost::CallbackIntact(callback));
}

}  // namespace
