// GoogleTest's own configuration point, taken by this tree: the win32
// thread-model compilers' C++ library has no std::mutex or
// std::condition_variable, which GoogleTest builds its Notification from.
// This Notification is a Win32 manual-reset event instead. (Found before
// GoogleTest's empty one through the include path; see the top CMakeLists.)
#ifndef QVX_GTEST_CUSTOM_PORT_H
#define QVX_GTEST_CUSTOM_PORT_H

#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

// Lets threads that wait for it go on once Notify was called.
class Notification {
public:
    Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace internal
}  // namespace testing

#endif
