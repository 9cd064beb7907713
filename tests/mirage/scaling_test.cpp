// The placement of a frame smaller than the device frame follows the
// preferences and the window's switches: "ForceFit" fills, "FixAspect" fits
// to the pixel aspect, neither centres. A stored "0" clears nothing; a switch
// re-sends the host's frame at once; the placement is chosen for every frame.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame_check.h"

namespace {

constexpr int kWidth = 640;  // square pixels, shown in the 720x486 frame of 648/720
constexpr int kHeight = 480;

const char kFit[] = "Blit 0 {5,2,715,482}";     // 710x480, centred
const char kFill[] = "Blit 0 {0,0,720,486}";    // the whole frame
const char kCentre[] = "centre {40,2,680,482}";  // unscaled

class MirageScaling : public MirageDeviceTest {
protected:
    // Where the last frame went: the video processor's blit, else the frame's
    // active rectangle when the picture was converted into it directly.
    std::string Placement() const
    {
        for (const std::string& line : core_.CallLog())
            if (line.compare(0, 5, "Blit ") == 0) return line;
        const RECT r = LastSnapshot().rect;
        return "centre {" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
    }
    void StorePrefs(const char* fixAspect, const char* forceFit)
    {
        Host().SetPref("QuorvexVideoOut", "FixAspect", fixAspect);
        Host().SetPref("QuorvexVideoOut", "ForceFit", forceFit);
    }
};

struct Step {
    const char* what;
    std::function<void(MirageHost&)> action;
    const char* placement;
};

TEST_F(MirageScaling, PreferencesAndSwitchesPickThePlacement)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, 1, 2, 3, 0, 0x80);
    auto open = [](MirageHost& h) { ASSERT_EQ(h.OpenFromWindow(), 1); };
    auto play = [](MirageHost& h) { ASSERT_EQ(h.PlaySequence(1, nullptr), 1); };
    auto openAndPlay = [&](MirageHost& h) {
        open(h);
        play(h);
    };

    const Step steps[] = {
        {"nothing stored", openAndPlay, kFit},
        {"fix aspect switched off: the frame is re-sent",
         [](MirageHost& h) { EXPECT_EQ(h.ControlUsed(10), 1); }, kCentre},
        {"stored FixAspect 0 changes nothing",
         [&](MirageHost& h) {
             StorePrefs("0", "0");
             openAndPlay(h);
         },
         kCentre},
        {"stored ForceFit 1, FixAspect 0",
         [&](MirageHost& h) {
             StorePrefs("0", "1");
             openAndPlay(h);
         },
         kFill},
        {"maximize switched off", [](MirageHost& h) { EXPECT_EQ(h.ControlUsed(11), 1); }, kCentre},
        {"stored FixAspect 1",
         [&](MirageHost& h) {
             StorePrefs("1", "0");
             openAndPlay(h);
         },
         kFit},
        {"maximize switched on over fix aspect", [](MirageHost& h) { EXPECT_EQ(h.ControlUsed(11), 1); },
         kFill},
        {"stored 0s keep it", [&](MirageHost& h) {
             StorePrefs("0", "0");
             openAndPlay(h);
         },
         kFill},
        {"maximize switched off again", [](MirageHost& h) { EXPECT_EQ(h.ControlUsed(11), 1); }, kFit},
        {"ForceFit read by an open while a sequence runs: its next frame fills",
         [&](MirageHost& h) {
             ASSERT_EQ(h.SequenceStart(0), 1);
             ASSERT_EQ(h.Work(), 1);
             StorePrefs("0", "1");
             open(h);
             core_.ClearCallLog();
             ASSERT_EQ(h.Work(), 1);
             h.SequenceFinish();
         },
         kFill},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        core_.ClearCallLog();
        const int before = device_.LastSnapshot(TestbedDeviceSnapshotVideo);
        step.action(host);
        EXPECT_GT(device_.LastSnapshot(TestbedDeviceSnapshotVideo), before) << "no frame shown";
        EXPECT_EQ(Placement(), step.placement);
    }
}

}  // namespace
