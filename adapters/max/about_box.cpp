/*
 * Runs the modal About dialog from the plug-in's resources, centred on its parent, and ends it
 * with 1 for OK and 0 for Cancel.
 */
#include "about_box.h"

#include "max_boundary.h"
#include "resource_ids.h"
#include "resource_text.h"

INT_PTR ShowAboutBox(HWND parent)
{
    return DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(IDD_ABOUT), parent, AboutDlgProc, 0);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Centred on the window GetParent reports for the dialog.
        HostCenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, 1);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        }
        // Any command, handled or not, is reported as processed.
        return TRUE;
    default:
        return FALSE;
    }
}
