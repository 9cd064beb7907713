// The project's frame rate and pixel aspect as the plug-in reads them from
// the host's two text commands, against the testbed host's scripted replies.
#include <gtest/gtest.h>

#include <string>

#include "mirage_host.h"
#include "project_format.h"

namespace {

// One scripted pair of host replies and what GetProjectFormat must return for it. Each reply
// string carries its own terminator, so the test decides exactly which bytes the host hands back.
struct ProjectCase {
    const char* name;
    std::string idReply;    // reply bytes of "tv_ProjectCurrentID" (terminator included)
    int idResult;
    std::string infoReply;  // reply bytes of "tv_ProjectInfo <id>"
    int infoResult;
    int expectResult;
    Rational expectRate;
    Rational expectAspect;
    int expectCommands;     // service 139 calls made
};

// Appends one NUL byte, so Z(kId) is the two bytes '7' and '\0'.
std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

const std::string kId = "7";
const std::string kLongId1008(1008, 'i');  // "tv_ProjectInfo " + id + NUL: exactly 1024 bytes
// One byte more than the case above, the info command line would be 1025 bytes; this case expects
// failure after the id command alone.
const std::string kLongId1009(1009, 'i');

// A 1024-byte reply padded with spaces and no NUL anywhere, which must make the read fail.
std::string NoTerminator()
{
    std::string reply = "\"Clip\" 720 486 0.9 29.97 ";
    reply.resize(1024, ' ');
    return reply;
}

const ProjectCase kCases[] = {
    {"ntsc", Z(kId), 1, Z("\"Clip\" 720 486 0.9 29.97 1"), 1, 1, {30000, 1001}, {648, 720}, 2},
    {"wide_ntsc_30", Z(kId), 1, Z("\"Clip\" 720 486 1.2 30"), 1, 1, {30, 1}, {864, 720}, 2},
    {"pal_25", Z(kId), 1, Z("\"Clip\" 720 576 1.06 25"), 1, 1, {25, 1}, {768, 720}, 2},
    {"wide_pal_24", Z(kId), 1, Z("\"Clip\" 720 576 1.42 24"), 1, 1, {1, 1}, {1024, 720}, 2},
    {"near_aspect", Z(kId), 1, Z("\"Clip\" 720 486 0.90001 29.97"), 1, 1, {30000, 1001}, {1, 1}, 2},
    {"square_24", Z(kId), 1, Z("\"Clip\" 640 480 1.0 24"), 1, 1, {1, 1}, {1, 1}, 2},
    {"name_with_spaces", Z(kId), 1, Z("\"My clip 2\" 720 486 0.9 25"), 1, 1, {25, 1}, {648, 720}, 2},
    {"rate_missing", Z(kId), 1, Z("\"Clip\" 720 486 0.9"), 1, 1, {1, 1}, {648, 720}, 2},
    {"nothing_after_quote", Z(kId), 1, Z("\"Clip\""), 1, 1, {1, 1}, {1, 1}, 2},
    {"no_closing_quote", Z(kId), 1, Z("\"Clip 720 486 0.9 29.97"), 1, 0, {1, 1}, {1, 1}, 2},
    {"empty_info", Z(kId), 1, Z(""), 1, 0, {1, 1}, {1, 1}, 2},
    {"id_fails", Z(kId), 0, Z("\"Clip\" 720 486 0.9 29.97"), 1, 0, {1, 1}, {1, 1}, 1},
    {"info_fails", Z(kId), 1, Z("\"Clip\" 720 486 0.9 29.97"), 0, 0, {1, 1}, {1, 1}, 2},
    {"id_just_fits", Z(kLongId1008), 1, Z("\"Clip\" 720 486 0.9 29.97"), 1, 1, {30000, 1001}, {648, 720}, 2},
    {"id_too_long", Z(kLongId1009), 1, Z("\"Clip\" 720 486 0.9 29.97"), 1, 0, {1, 1}, {1, 1}, 1},
    {"info_without_terminator", Z(kId), 1, NoTerminator(), 1, 0, {1, 1}, {1, 1}, 2},
};

// One host for the process: services only, no plug-in.
MirageHost& Host()
{
    // Static, so every test below shares one host; each test therefore clears its scripted
    // commands and call log first.
    static MirageHost host(L"");
    return host;
}

class ProjectFormatTest : public testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectFormatTest, ReadsRateAndAspectFromReplies)
{
    const ProjectCase& c = GetParam();
    MirageHost& host = Host();
    host.ClearCommands();
    host.ClearCalls();
    // The id as text without its terminator, so the info command is scripted under the exact line
    // the plug-in must send.
    const std::string id = c.idReply.substr(0, c.idReply.find('\0'));
    host.SetCommand("tv_ProjectCurrentID", c.idResult, c.idReply);
    host.SetCommand("tv_ProjectInfo " + id, c.infoResult, c.infoReply);

    // A -5/-5 sentinel: seeing 1/1 afterwards proves GetProjectFormat wrote both values, even when
    // it returns 0.
    Rational rate = {-5, -5}, aspect = {-5, -5};
    auto* ctx = static_cast<PluginContext*>(host.context());
    EXPECT_EQ(GetProjectFormat(ctx, &rate, &aspect), c.expectResult);
    EXPECT_EQ(rate.num, c.expectRate.num);
    EXPECT_EQ(rate.den, c.expectRate.den);
    EXPECT_EQ(aspect.num, c.expectAspect.num);
    EXPECT_EQ(aspect.den, c.expectAspect.den);

    const std::vector<MirageServiceCall> calls = host.Calls();
    // Counts service 139 calls. Every case expects at least one, so calls[0] below is in range
    // once this assert passes.
    ASSERT_EQ(static_cast<int>(calls.size()), c.expectCommands);
    EXPECT_EQ(calls[0].Line(), "139/2: \"tv_ProjectCurrentID\" buf");
    if (calls.size() > 1) {
        EXPECT_EQ(calls[1].Line(), "139/2: \"tv_ProjectInfo " + id + "\" buf");
    }
}

// Each case's name field becomes the test name suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Replies, ProjectFormatTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProjectCase>& info) { return info.param.name; });

TEST(ProjectFormatArgs, NullPointerAsksNothing)
{
    MirageHost& host = Host();
    host.ClearCalls();
    Rational rate = {-5, -5};
    auto* ctx = static_cast<PluginContext*>(host.context());
    // A null rate or aspect pointer returns 0 before any call to the host.
    EXPECT_EQ(GetProjectFormat(ctx, &rate, nullptr), 0);
    EXPECT_EQ(GetProjectFormat(ctx, nullptr, &rate), 0);
    EXPECT_TRUE(host.Calls().empty());
}

}  // namespace
