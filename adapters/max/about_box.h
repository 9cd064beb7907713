// The About box, dialog 101 of the plug-in's resources.
#pragma once

#include <windows.h>

// Shows the About box modally over `parent`; DialogBoxParamA's result: 1 for
// OK, 0 for Escape or the close box, -1 when the dialog cannot be shown.
INT_PTR ShowAboutBox(HWND parent);

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
