// What every one of the 512 members shares: the size test comes before any
// memory access and before any SIMD register is touched (a rejected call
// returns -1), and a successful call leaves the x87 unit usable (emms).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "guarded_lines.h"
#include "kernel_catalog.h"
#include "x87_state.h"

namespace {

bool Is422(KernelOp op) {
    return op == KernelOp::RgbToYuy2 || op == KernelOp::RgbToYuy2Key || op == KernelOp::Yuy2ToRgb ||
           op == KernelOp::Yuy2KeyToRgb;
}

// Every plane of every operation through one call; `in2` is the key source
// of Yuy2KeyToRgb, `out2` the key destination of RgbToYuy2Key.
int Call(const KernelMember& m, const void* in, const void* in2, void* out, void* out2, unsigned width,
         unsigned lines) {
    switch (m.op) {
        case KernelOp::RgbToYuy2Key: return m.keyFn(in, out, out2, width, lines, 0, 0, 0);
        case KernelOp::Yuy2ToRgb: return m.alphaFn(in, 0x80, out, width, lines, 0, 0);
        case KernelOp::Yuy2KeyToRgb: return m.keyInFn(in, in2, out, width, lines, 0, 0, 0);
        default: return m.fn(in, out, width, lines, 0, 0);
    }
}

struct Size {
    unsigned width, lines;
};

// Every plane points into a no-access page: a rejected call that read or
// wrote one byte would fault.
TEST(KernelFamily, RejectedSizesReturnMinusOneAndTouchNothing) {
    PageEndBuffer page(0);  // data() is the first byte of a no-access page
    ASSERT_TRUE(page.ok());
    FaultNote note;
    const std::vector<Size> everyOp = {{0, 1}, {0, 3}, {0, 0},  {1, 0},  {2, 0},
                                       {4, 0}, {7, 0}, {41, 0}, {640, 0}, {0xFFFFFFFFu, 0}};
    const std::vector<Size> only422 = {{1, 1}, {3, 1}, {5, 2}, {7, 1}, {41, 3}, {641, 4}, {0xFFFFFFFFu, 1}};
    for (const KernelMember& m : AllKernelMembers()) {
        std::vector<Size> sizes = everyOp;
        if (Is422(m.op)) sizes.insert(sizes.end(), only422.begin(), only422.end());
        for (const Size& s : sizes) {
            const std::string what =
                m.name + ", width " + std::to_string(s.width) + ", lines " + std::to_string(s.lines);
            note.set(what);
            ResetX87();
            EXPECT_EQ(Call(m, page.data(), page.data(), page.data(), page.data(), s.width, s.lines), -1) << what;
            EXPECT_EQ(X87TagWord(), 0xFFFFu) << what << ": an MMX register was touched";
        }
    }
}

// After a successful call floating-point code runs as before.
TEST(KernelFamily, SuccessfulCallsLeaveTheX87Usable) {
    std::vector<uint8_t> in(4096), in2(4096), out(4096), out2(4096);
    std::vector<std::string> failed;
    for (const KernelMember& m : AllKernelMembers()) {
        for (unsigned width : {2u, 7u, 8u}) {
            if (Is422(m.op) && width % 2) continue;
            ResetX87();
            const int result = Call(m, in.data(), in2.data(), out.data(), out2.data(), width, 2);
            const unsigned tag = X87TagWord();
            volatile double x = 1.25;
            const double y = x * 3 + 0.5;  // x87 arithmetic: NaN while the MMX state is live
            if (result != 0 || tag != 0xFFFF || y != 4.25) {
                failed.push_back(m.name + " (width " + std::to_string(width) + ", result " + std::to_string(result) +
                                 ", tag word " + std::to_string(tag) + ")");
                break;
            }
        }
    }
    std::string list;
    for (const std::string& f : failed) list += "\n  " + f;
    EXPECT_TRUE(failed.empty()) << failed.size() << " members failed:" << list;
}

}  // namespace
