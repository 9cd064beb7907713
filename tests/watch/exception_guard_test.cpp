// The structured-exception guard, alone and around the host's own window
// procedure.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_windows.h"
#include "watch/exception_guard.h"
#include "watch/host_window_watch.h"

namespace {

// Reads the head of the calling thread's structured-exception handler list from FS:0, the 32-bit
// x86 thread block. The tests compare it before and after a guarded call to show that the guard
// unlinks every handler it linked.
void* ExceptionListHead()
{
    void* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

// One case for the guard: the function it runs with &value as context, and whether
// RunUnderExceptionGuard should report that the function ran to its end.
struct Body {
    const char* what;
    void (*run)(void* context);
    bool completes;
};

// Both are volatile, so the compiler cannot see the null or the zero and cannot fold away or drop
// the faulting access.
volatile int* volatile g_null = nullptr;
volatile int g_zero = 0;

void Returns(void* context) { *static_cast<int*>(context) = 1; }
void ReadsNull(void* context) { *static_cast<int*>(context) = *g_null; }
void WritesNull(void*) { *g_null = 1; }
void DividesByZero(void* context) { *static_cast<int*>(context) = 7 / g_zero; }
void Raises(void*) { RaiseException(0xE0517000, 0, 0, nullptr); }
// The non-continuable flag means the guard can only end this exception, never resume the body
// after it.
void RaisesNonContinuable(void*) { RaiseException(0xE0517001, EXCEPTION_NONCONTINUABLE, 0, nullptr); }

TEST(ExceptionGuard, EndsEveryExceptionAndLeavesTheThreadAsItWas)
{
    const Body bodies[] = {
        {"returns", Returns, true},
        {"reads NULL", ReadsNull, false},
        {"writes NULL", WritesNull, false},
        {"divides by zero", DividesByZero, false},
        {"raises", Raises, false},
        {"raises, not continuable", RaisesNonContinuable, false},
    };
    // Three rounds show that no case leaves anything behind that changes how a later run of any
    // case turns out.
    for (int round = 0; round < 3; ++round) {
        for (const Body& body : bodies) {
            SCOPED_TRACE(body.what);
            void* head = ExceptionListHead();
            int value = 0;
            EXPECT_EQ(RunUnderExceptionGuard(body.run, &value), body.completes);
            EXPECT_EQ(ExceptionListHead(), head);
            // The thread's own C++ exceptions still work afterwards.
            EXPECT_THROW(throw std::runtime_error("after"), std::runtime_error);
        }
    }
}

// The inner guard must end its own fault and return false. The outer body then goes on to store 2,
// so the outer guard reports completion.
void FaultsInsideAnInnerGuard(void* context)
{
    EXPECT_FALSE(RunUnderExceptionGuard(WritesNull, nullptr));
    *static_cast<int*>(context) = 2;
}

TEST(ExceptionGuard, InnerGuardEndsItsOwnFaultAndTheOuterGoesOn)
{
    void* head = ExceptionListHead();
    int value = 0;
    EXPECT_TRUE(RunUnderExceptionGuard(FaultsInsideAnInnerGuard, &value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(ExceptionListHead(), head);
}

const UINT kFault = WM_APP + 1;
const UINT kAnswer = WM_APP + 2;

// kFault makes the host's procedure read through the null pointer. kAnswer proves that the same
// procedure still answers normally afterwards.
LRESULT CALLBACK FaultingHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFault)
        return *g_null;
    if (message == kAnswer)
        return 42;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(ExceptionGuard, FaultInTheHostProcedureReturnsZeroAndTheHostLives)
{
    CHostWindowWatch::Init(GetModuleHandleA(nullptr));
    CHostWindowWatch::SetWindowNames(kHostWindowNames);
    RegisterTestClass("QvxFaultingHost", FaultingHostProc);
    HWND window = CreateWindowExA(0, "QvxFaultingHost", kHostWindowNames[0], WS_OVERLAPPEDWINDOW,
                                  0, 0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
    ASSERT_NE(window, nullptr);
    CHostWindowWatch::Hook();
    // From here on, messages pass through the watch's WndProc, which calls FaultingHostProc as the
    // previous procedure, so the fault happens under the watch.
    ASSERT_EQ(WindowProcedure(window), CHostWindowWatch::WndProc);

    void* head = ExceptionListHead();
    for (int i = 0; i < 3; ++i) {
        // The fault is ended inside the watch and the send yields 0. The next message still
        // reaches the host's procedure and gets 42, each round.
        EXPECT_EQ(SendMessageA(window, kFault, 0, 0), 0);
        EXPECT_EQ(SendMessageA(window, kAnswer, 0, 0), 42);
    }
    EXPECT_EQ(ExceptionListHead(), head);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(DestroyWindow(window));
}

}  // namespace
