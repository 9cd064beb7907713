// A Maya plug-in's life in one host process: initialised twice, uninitialised,
// unloaded and loaded again, all on one HAL; the host window's end deletes it.
#include "plugin_fixture.h"

namespace {

int CountPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

bool RenderOnce(MayaHost& host, const Rendered& image)
{
    const auto results = host.Render(image.data);
    return results.size() == 1 && results[0].render && results[0].stackKept;
}

TEST(Lifecycle, OneHalAcrossInitialisingTwiceAndReloading)
{
    TestbedDevice device;
    ASSERT_TRUE(device.loaded());
    MakeTestWorld(device);
    Rendered image(64, 48);
    {
        MayaHost host;
        ASSERT_TRUE(OpenHostWithPlugin(host));
        const HMODULE plugin = host.plugin();
        ASSERT_EQ(host.Initialize(1), 0);
        ASSERT_TRUE(RenderOnce(host, image));
        EXPECT_EQ(CountPrefix(device.CallLog(), "CreateInstance"), 1);

        // A second initialisation registers the same object again and
        // finds the open device.
        device.ClearCallLog();
        ASSERT_EQ(host.Initialize(2), 0);
        EXPECT_EQ(MayaHost::Callbacks().size(), 1u);
        ASSERT_TRUE(RenderOnce(host, image));
        EXPECT_EQ(CountPrefix(device.CallLog(), "CreateInstance"), 0);
        EXPECT_EQ(CountPrefix(device.CallLog(), "Attach"), 0);

        // Uninitialising removes the callback and records its function set.
        void* callback = MayaHost::Callbacks().at(0);
        MayaHost::ClearLog();
        ASSERT_EQ(host.Uninitialize(3), 0);
        char remove[64];
        snprintf(remove, sizeof remove, "removeCallback %p", callback);
        EXPECT_EQ(MayaHost::Log(), (std::vector<std::string>{
                                       "MFnPlugin 3 \"Unknown\" \"Unknown\" \"Any\" NULL", remove,
                                       "~MFnPlugin 3"}));
        EXPECT_TRUE(MayaHost::Callbacks().empty());

        // Unloaded and loaded again: the file stayed, and so did the HAL.
        host.Unload();
        ASSERT_TRUE(host.Load(PluginPath().c_str()));
        EXPECT_EQ(host.plugin(), plugin);
        device.ClearCallLog();
        ASSERT_EQ(host.Initialize(4), 0);
        ASSERT_TRUE(RenderOnce(host, image));
        EXPECT_EQ(CountPrefix(device.CallLog(), "CreateInstance"), 0);
        EXPECT_EQ(CountPrefix(device.CallLog(), "Attach"), 0);
        EXPECT_EQ(CountPrefix(device.CallLog(), "SubmitVideoBuffer"), 1);
        ASSERT_EQ(host.Uninitialize(5), 0);
    }  // the window goes: the watch closes the HAL and the plug-in deletes it
    ExpectNothingLive(device);
}

}  // namespace
