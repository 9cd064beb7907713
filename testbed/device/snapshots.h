// What the device was handed back at every submit, kept for the tests.
#pragma once

#include <windows.h>

#include <vector>

#include "testbed_device_control.h"

struct IVrxBuffer;
struct IVrxImage;

void ClearSnapshots();
// Copies the frame (picture and key plane) or the auxiliary bytes; the index.
int SnapshotVideo(int device, int item, int mode, IVrxImage* frame, int logIndex);
int SnapshotAux(int device, int item, int mode, IVrxBuffer* aux, int logIndex);

// A copy of a video snapshot's description and picture bytes, for saving.
bool CopyVideoSnapshot(int index, TestbedDeviceSnapshot* desc, std::vector<BYTE>* picture);
