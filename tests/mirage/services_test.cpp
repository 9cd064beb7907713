// What the plug-in asks of the host when it opens, shows its parameter
// window, handles the window's messages, shows its About text and closes:
// every service call with its block words and texts, step by step through
// one session, and the identity it writes into the context.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mirage_fixture.h"

using namespace mirage_kit;

namespace {

// The window handle the host returns by default in these steps; the failing-open step sets it back
// so later opens succeed.
constexpr int kWindow = MirageHost::kParameterWindow;

// The lines the parameter window's opening gives, with the two check boxes.
std::vector<std::string> WindowOpened(const char* outputState, const char* maximizeState)
{
    // The exact calls, in order, that creating the window makes. The two arguments are the state
    // words of the output and maximize boxes: the steps pair 0x40080 with a switch that is on and
    // 0x40000 with one that is off.
    return {
        "234/16: 185 100 0 0 0 8",
        "230/16: 2 0x5100 \"Quorvex Video Out\"",
        "230/16: 10 0x5100 9 15 166 0 13 0x2001 \"Preview Sequence\"",
        "230/16: 13 0x5100 13 \"Preview Selected Frames\"",
        "230/16: 10 0x5100 5 45 175 52 14 0x400004 \"\"",
        std::string("230/16: 10 0x5100 150 55 180 0 12 ") + outputState + " \"Enable Video Output\"",
        "230/16: 13 0x5100 12 \"Enable/Disable Video Output\"",
        std::string("230/16: 10 0x5100 150 80 180 0 11 ") + maximizeState + " \"Maximize\"",
        "230/16: 13 0x5100 11 \"Maxmize image to fix the screen\"",
    };
}

std::vector<std::string> PrefsRead()
{
    // The same three reads appear after the window's closing has stored Open as 1, so each line
    // records the arguments passed, not what was read back.
    return {
        "729/16: \"QuorvexVideoOut\" \"FixAspect\" buf \"0\" 255",
        "729/16: \"QuorvexVideoOut\" \"ForceFit\" buf \"0\" 255",
        "729/16: \"QuorvexVideoOut\" \"Open\" buf \"0\" 255",
    };
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    // a is taken by value, so the caller's list is left unchanged and the joined copy is returned.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One step of the session. The plug-in call's return value must equal expectResult, and the calls
// it made must equal expectLines exactly; an empty list means no service call at all.
struct Step {
    const char* what;
    std::function<int(MirageHost&)> action;
    int expectResult;
    std::vector<std::string> expectLines;
};

// The steps use these ids: 10 fix aspect (which has no box in the window), 11 maximize, 12 output
// and 13 preview. Any other id is ignored.
int Control(MirageHost& host, int id) { return host.ControlUsed(id); }

// Version 3.00 matches the major 3 and minor 0 that open writes into the context, as the second
// test checks.
const std::string kAbout3 =
    "134/1: \"Quorvex Video Out Plugin.  Ver. 3.00\nCopyright (C) Quorvex Co., Ltd.\nAll rights reserved.\n\"";

TEST(MirageServices, OneSessionStepByStep)
{
    MirageHost& host = Host();
    ASSERT_TRUE(host.loaded());
    // Distinct values let the steps show that About passes on the message result (7) and that
    // close, while a window is open, passes on the close-window result (9).
    host.SetMessageResult(7);
    host.SetCloseWindowResult(9);

    // The steps share state and must stay in this order. For example, maximize is toggled twice
    // before any window opens, so the first parameter window still shows it off and one later
    // toggle turns it on.
    const Step steps[] = {
        // Before any open there is no HAL: turning output off skips the blank,
        // and no window service is asked while no window is open.
        {"output off before open", [](MirageHost& h) { return Control(h, 12); }, 1, {}},
        {"output on before open", [](MirageHost& h) { return Control(h, 12); }, 1, {}},
        {"open, nothing stored", [](MirageHost& h) { return h.OpenFromWindow(); }, 1, PrefsRead()},
        {"maximize with no window", [](MirageHost& h) { return Control(h, 11); }, 1, {}},
        {"maximize back", [](MirageHost& h) { return Control(h, 11); }, 1, {}},
        {"parameters with arg 1", [](MirageHost& h) { return h.ParametersFromWindow(1); }, 0, {}},
        {"parameters, host cannot open",
         [](MirageHost& h) {
             // With the host refusing the window, the call reports the failure in a message box
             // and returns 0.
             h.SetOpenWindowResult(0);
             const int r = h.ParametersFromWindow(0);
             h.SetOpenWindowResult(kWindow);
             return r;
         },
         0, {"234/16: 185 100 0 0 0 8", "134/1: \"Can't open\""}},
        {"close with no window", [](MirageHost& h) { return h.CloseFromWindow(); }, 0, {"329/16:"}},
        {"parameters", [](MirageHost& h) { return h.ParametersFromWindow(0); }, 1,
         WindowOpened("0x40080", "0x40000")},
        {"parameters again: shown only", [](MirageHost& h) { return h.ParametersFromWindow(0); }, 1,
         {"230/16: 3 0x5100"}},
        {"maximize on", [](MirageHost& h) { return Control(h, 11); }, 1, {"230/16: 35 0x5100 11 0x40080"}},
        {"fix aspect off (no such control)", [](MirageHost& h) { return Control(h, 10); }, 1,
         {"230/16: 35 0x5100 10 0x40000"}},
        {"preview", [](MirageHost& h) { return Control(h, 13); }, 1, {"130/16:"}},
        {"unknown control", [](MirageHost& h) { return Control(h, 99); }, 1, {}},
        {"control message without data", [](MirageHost& h) { return h.MsgFromWindow(kMsgControl, nullptr); },
         1, {}},
        {"closing message without data",
         [](MirageHost& h) { return h.MsgFromWindow(kMsgWindowClosing, nullptr); }, 1, {}},
        {"unknown message", [](MirageHost& h) { int d[8] = {12}; return h.MsgFromWindow(555, d); }, 1, {}},
        {"about", [](MirageHost& h) { return h.AboutFromWindow(); }, 7, {kAbout3}},
        {"about reads the context's version",
         [](MirageHost& h) {
             // About reads the version when it is called; minor 7 is printed with two digits,
             // giving 12.07.
             h.SetContextInt(kCtxVersionMajor, 12);
             h.SetContextInt(kCtxVersionMinor, 7);
             return h.AboutFromWindow();
         },
         7,
         {"134/1: \"Quorvex Video Out Plugin.  Ver. 12.07\nCopyright (C) Quorvex Co., Ltd.\nAll rights "
          "reserved.\n\""}},
        {"close", [](MirageHost& h) { return h.CloseFromWindow(); }, 9, {"329/16:", "229/6: 0x5100"}},
        {"close again: the handle stays until the host reports it closed",
         [](MirageHost& h) { return h.CloseFromWindow(); }, 9, {"329/16:", "229/6: 0x5100"}},
        {"window closed", [](MirageHost& h) { return h.WindowClosing(1); }, 1,
         {"728/16: \"QuorvexVideoOut\" \"Open\" \"1\"", "728/16: \"QuorvexVideoOut\" \"FixAspect\" \"0\"",
          "728/16: \"QuorvexVideoOut\" \"ForceFit\" \"1\""}},
        {"close after the window closed", [](MirageHost& h) { return h.CloseFromWindow(); }, 0, {"329/16:"}},
        {"open with Open stored: the window opens", [](MirageHost& h) { return h.OpenFromWindow(); }, 1,
         Concat(PrefsRead(), WindowOpened("0x40080", "0x40080"))},
        {"output off", [](MirageHost& h) { return Control(h, 12); }, 1, {"230/16: 35 0x5100 12 0x40000"}},
        {"window closed, not to open again", [](MirageHost& h) { return h.WindowClosing(0); }, 1,
         {"728/16: \"QuorvexVideoOut\" \"Open\" \"0\"", "728/16: \"QuorvexVideoOut\" \"FixAspect\" \"0\"",
          "728/16: \"QuorvexVideoOut\" \"ForceFit\" \"1\""}},
        {"parameters show output off", [](MirageHost& h) { return h.ParametersFromWindow(0); }, 1,
         WindowOpened("0x40000", "0x40080")},
        {"start", [](MirageHost& h) { return h.OnWindowThread([&h] { return h.Start(1, 2, 3, 4); }); }, 1, {}},
        {"finish",
         [](MirageHost& h) {
             // Finish returns nothing, so the lambda returns 0 for the comparison.
             return h.OnWindowThread([&h] {
                 h.Finish();
                 return 0;
             });
         },
         0, {}},
    };

    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clearing the log before each step makes expectLines cover that step's calls only.
        host.ClearCalls();
        EXPECT_EQ(step.action(host), step.expectResult);
        EXPECT_EQ(host.CallLines(), step.expectLines);
        // Every service call must come from the window thread, including the calls made by Start
        // and Finish, which run through OnWindowThread.
        for (const MirageServiceCall& call : host.Calls()) EXPECT_EQ(call.thread, host.windowThreadId());
    }
}

// PI_Open writes the identifier, the version and the two cleared words, and
// not one other byte of the context.
TEST(MirageServices, OpenWritesOnlyTheIdentity)
{
    MirageHost& host = Host();
    ASSERT_TRUE(host.loaded());
    uint8_t* ctx = host.contextBytes();
    // Fills the identity bytes with 0xCD so that anything open writes there is visible, including
    // the zeros it writes to the cleared words.
    memset(ctx + kCtxVersionMajor, 0xCD, 8);
    memset(ctx + kCtxIdentifier, 0xCD, kCtxIdentifierSize);
    memset(ctx + kCtxClearedA, 0xCD, 8);
    // A copy of the whole context before open, used for the byte-by-byte comparison below.
    const std::vector<uint8_t> before(ctx, ctx + kContextSize);

    ASSERT_EQ(host.OpenFromWindow(), 1);

    EXPECT_EQ(host.ContextInt(kCtxVersionMajor), 3);
    EXPECT_EQ(host.ContextInt(kCtxVersionMinor), 0);
    // The comparison covers 16 bytes: the 15 letters of the identifier and its terminating zero.
    EXPECT_EQ(memcmp(ctx + kCtxIdentifier, "QuorvexVideoOut", 16), 0);
    EXPECT_EQ(host.ContextInt(kCtxClearedA), 0);
    EXPECT_EQ(host.ContextInt(kCtxClearedB), 0);
    // Marks as writable the bytes from the version words through the end of the identifier, plus
    // the two cleared words. This relies on each group of fields lying next to each other in the
    // context.
    auto identity = [](uint32_t offset) {
        return (offset >= kCtxVersionMajor && offset < kCtxIdentifier + kCtxIdentifierSize) ||
               (offset >= kCtxClearedA && offset < kCtxClearedB + 4);
    };
    // Any other byte that open changed fails, and the failure names its offset.
    for (uint32_t offset = 0; offset < kContextSize; ++offset)
        if (!identity(offset)) {
            EXPECT_EQ(ctx[offset], before[offset]) << "context byte " << offset;
        }
}

}  // namespace
