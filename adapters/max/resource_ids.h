// Resource identifiers of QuorvexVideoOut.bmi, shared by its resource
// script and its sources.
#pragma once

#define IDS_CLASS_NAME 1
#define IDS_LONG_DESC 2
#define IDS_CATEGORY 3
#define IDS_LIB_DESCRIPTION 4

#define IDD_ABOUT 101
