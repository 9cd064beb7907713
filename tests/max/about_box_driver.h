// Drives the About box as a user would: the host opens it on its window
// thread through the device's slot 12, the test finds the dialog there and
// answers it.
#pragma once

#include "max_test_host.h"

class AboutBoxDriver {
public:
    explicit AboutBoxDriver(HostDevice& device) : device_(device) {}

    // Opens the box on the window thread; the dialog once it shows, else NULL.
    HWND Open()
    {
        TheHost().PostToWindowThread(&AboutBoxDriver::Show, this);
        for (int i = 0; i < 500; ++i) {
            HWND dialog = FindDialog();
            if (dialog) return dialog;
            Sleep(10);
        }
        return nullptr;
    }
    // DialogBoxParamA's result, once the box has ended.
    INT_PTR Result() { return TheHost().WaitPosted(); }

    static HWND FindDialog()
    {
        HWND found = nullptr;
        EnumThreadWindows(TheHost().windowThreadId(), FindAboutBox, reinterpret_cast<LPARAM>(&found));
        return found;
    }

private:
    static INT_PTR Show(void* self)
    {
        auto* driver = static_cast<AboutBoxDriver*>(self);
        return driver->device_.ShowAbout(TheHost().window());
    }
    HostDevice& device_;
};
