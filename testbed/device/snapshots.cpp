/*
 * Keeps, for the whole process, a list of copies of the video frames and auxiliary buffers handed
 * to the device, each as a zeroed description plus copied picture and key bytes. SnapshotVideo and
 * SnapshotAux fill a Snapshot without the lock. Append then adds it under DeviceLock and, once the
 * kept bytes pass the budget, frees the bytes of the oldest entries while keeping their
 * descriptions. An entry's index is its position and stays valid until ClearSnapshots empties the
 * list. The exported readers look entries up by that index under the same lock.
 */
#include "snapshots.h"

#include <cstring>

#include "device_state.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_image.h"

namespace {

// Bytes of older snapshots are dropped past this (the latest always stays).
constexpr size_t kKeptBytes = 64u << 20;

struct Snapshot {
    TestbedDeviceSnapshot desc;
    std::vector<BYTE> data;
    std::vector<BYTE> key;
};

std::vector<Snapshot>& Snapshots()
{
    static std::vector<Snapshot> snapshots;
    return snapshots;
}
// Sum of the data and key sizes of the entries whose bytesKept is 1; changed only under DeviceLock
// and reset by ClearSnapshots.
size_t g_keptBytes;

int Append(Snapshot&& s)
{
    DeviceLock lock;
    std::vector<Snapshot>& all = Snapshots();
    s.desc.bytesKept = 1;
    g_keptBytes += s.data.size() + s.key.size();
    all.push_back(std::move(s));
    // Walks from the oldest entry and stops before the newest, so the one just added keeps its
    // bytes. Example: three 30 MiB frames total 90 MiB after the third; entry 0 is freed, leaving
    // 60 MiB, and the loop ends.
    for (size_t i = 0; g_keptBytes > kKeptBytes && i + 1 < all.size(); ++i) {
        if (!all[i].desc.bytesKept) continue;
        g_keptBytes -= all[i].data.size() + all[i].key.size();
        // Swapping with an empty vector releases the storage, which clear() alone need not do.
        std::vector<BYTE>().swap(all[i].data);
        std::vector<BYTE>().swap(all[i].key);
        all[i].desc.bytesKept = 0;
    }
    // Entries are never removed here, only emptied, so this index keeps naming the same snapshot.
    return static_cast<int>(all.size()) - 1;
}

Snapshot Describe(int kind, int device, int item, int mode, int logIndex)
{
    Snapshot s;
    // Zeroed so that the fields a caller does not set read 0; a keySize of 0 is how
    // TestbedDeviceCopySnapshot knows there is no key plane.
    memset(&s.desc, 0, sizeof s.desc);
    s.desc.kind = kind;
    s.desc.device = device;
    s.desc.item = item;
    s.desc.mode = mode;
    s.desc.logIndex = logIndex;
    return s;
}

}  // namespace

void ClearSnapshots()
{
    DeviceLock lock;
    Snapshots().clear();
    g_keptBytes = 0;
}

int SnapshotVideo(int device, int item, int mode, IVrxImage* frame, int logIndex)
{
    Snapshot s = Describe(TestbedDeviceSnapshotVideo, device, item, mode, logIndex);
    TestbedDeviceSnapshot& d = s.desc;
    SIZE size = {};
    frame->GetSize(&size);
    d.width = size.cx;
    d.height = size.cy;
    d.pitch = frame->GetPitch();
    frame->GetRect(&d.rect);
    int aspect[2] = {};
    frame->GetAspect(aspect);
    d.aspectX = aspect[0];
    d.aspectY = aspect[1];
    d.fourcc = frame->GetFourCC();
    d.bitCount = frame->GetBitCount();
    d.dataSize = frame->GetDataSize();
    const BYTE* data = frame->GetData();
    // dataSize is recorded even when the frame gives no data pointer; the copied bytes are then
    // empty.
    if (data) s.data.assign(data, data + d.dataSize);
    const BYTE* key = frame->GetKeyData();
    if (key) {
        d.keySize = d.dataSize;  // the key plane has the picture's pitch
        s.key.assign(key, key + d.keySize);
    }
    return Append(std::move(s));
}

int SnapshotAux(int device, int item, int mode, IVrxBuffer* aux, int logIndex)
{
    Snapshot s = Describe(TestbedDeviceSnapshotAux, device, item, mode, logIndex);
    s.desc.dataSize = aux->GetSize();
    const BYTE* data = aux->GetData();
    if (data) s.data.assign(data, data + s.desc.dataSize);
    return Append(std::move(s));
}

bool CopyVideoSnapshot(int index, TestbedDeviceSnapshot* desc, std::vector<BYTE>* picture)
{
    DeviceLock lock;
    const std::vector<Snapshot>& all = Snapshots();
    if (index < 0 || index >= static_cast<int>(all.size())) return false;
    const Snapshot& s = all[index];
    // Fails for aux entries and for entries whose bytes the budget has freed.
    if (s.desc.kind != TestbedDeviceSnapshotVideo || !s.desc.bytesKept) return false;
    *desc = s.desc;
    *picture = s.data;
    return true;
}

extern "C" {

int TestbedDeviceSnapshotCount()
{
    DeviceLock lock;
    return static_cast<int>(Snapshots().size());
}

int TestbedDeviceLastSnapshot(int kind)
{
    DeviceLock lock;
    const std::vector<Snapshot>& all = Snapshots();
    // Scans from the newest entry backwards, so the result is the latest index of that kind, or -1
    // when there is none.
    for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i)
        if (all[i].desc.kind == kind) return i;
    return -1;
}

HRESULT TestbedDeviceGetSnapshot(int index, TestbedDeviceSnapshot* out)
{
    if (!out) return E_POINTER;
    DeviceLock lock;
    const std::vector<Snapshot>& all = Snapshots();
    // The description is given even when the bytes have been dropped; bytesKept then reads 0.
    if (index < 0 || index >= static_cast<int>(all.size())) return E_INVALIDARG;
    *out = all[index].desc;
    return S_OK;
}

int TestbedDeviceCopySnapshot(int index, int plane, void* buffer, DWORD size)
{
    DeviceLock lock;
    const std::vector<Snapshot>& all = Snapshots();
    if (index < 0 || index >= static_cast<int>(all.size()) || !all[index].desc.bytesKept)
        return -1;
    const Snapshot& s = all[index];
    const std::vector<BYTE>* bytes = plane == 0 ? &s.data : plane == 1 ? &s.key : nullptr;
    if (!bytes || (plane == 1 && s.desc.keySize == 0)) return -1;
    // A NULL buffer only asks for the size. At most size bytes are copied, but the full plane size
    // is returned, so a caller can see truncation: size 100 against a 4000-byte plane copies 100
    // and returns 4000.
    if (buffer) memcpy(buffer, bytes->data(), size < bytes->size() ? size : bytes->size());
    return static_cast<int>(bytes->size());
}

}  // extern "C"
