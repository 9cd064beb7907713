// CHal: the output device of a deliverable. One per process, inside the
// adapter's CHalConvert. It opens the device for the frame size the host
// renders (reopening only when the request changes or the output was stopped),
// hands out an empty device frame and auxiliary buffer for every frame,
// commits them, and blanks, stops and closes the output.
//
// Device calls of every HAL in the process are serialised by one recursive
// lock (hal/hal_globals.h). A closed HAL holds nothing and every operation on
// it fails without touching the lock or the device; it can only be deleted.
#pragma once

#include <windows.h>

#include <cstdint>

#include "hal/output_settings.h"
#include "rational.h"

class CConvert;
struct IVrxBuffer;
struct IVrxChannel;
struct IVrxDevice;
struct IVrxEnum;
struct IVrxFormat;
struct IVrxImage;
struct IVrxMode;
struct IVrxOutputControl;

class CHal {
public:
    CHal();
    virtual ~CHal();
    CHal(const CHal&) = delete;
    CHal& operator=(const CHal&) = delete;

    // The converter whose CheckSize ranks the modes; not owned.
    void SetConvert(CConvert* convert) { convert_ = convert; }

    // Makes the output match the request: 1 on success, else 0. *reopened
    // (optional) is 1 when the device was (re)opened, 0 when the running output
    // was kept. flags goes unchanged to SelectDevice; connect bit 0 connects.
    int Configure(int flags, int width, int height, const Rational* rate, const Rational* aspect,
                  int connect, int* reopened);
    HRESULT Open(const GUID* board, int flags, int width, int height, const Rational* rate,
                 const Rational* aspect, int connect);
    HRESULT Connect();

    // Runs (non-zero) or halts (0) the held output: 1/0.
    int SetActive(int on);
    // The device's next video frame and auxiliary buffer, each with a
    // reference for the caller; what *video and *aux held is released first.
    HRESULT GetBuffers(IVrxImage** video, IVrxBuffer** aux);
    // Hands both back to the device and shows the frame.
    HRESULT Commit();
    // One black frame; always 1.
    int Blank();
    // Blanks and stops the output and drops the attached mode, so that the
    // next configure reopens; always 0.
    int Stop();
    // Releases every device object and this HAL's hold on the shared state:
    // 1 when it was the last HAL of the process.
    int Close();
    // The attached mode's format, with a reference for the caller.
    HRESULT GetFormat(IVrxFormat** out);

    // Per-user registry "Board", "Frequency", "Size", "Aspect"; the defaults
    // stand for what is missing. Bits 0x1, 0x2, 0x4, 0x8 tell what was read.
    static int ReadConfig(GUID* board, uint32_t* frequencyMask, uint32_t* sizeMask,
                          uint32_t* aspectMask);
    // The pixel aspect {num, den} of a frame size.
    static HRESULT GetPixelAspect(int width, int height, int out[2]);
    // 1 when the mode format passes the masks of the stored request.
    int IsFormatAllowed(IVrxFormat* format) const;
    static int IsFormatPreferred(IVrxFormat* format, const Rational* rate, const Rational* aspect);

    // Device and mode selection, run by Open under the HAL lock.
    HRESULT SelectDevice(const GUID* board, int flags);
    static int HasOutputChannel(IVrxDevice* device);
    HRESULT EnumChannels();
    HRESULT SelectFormat(int width, int height, const Rational* rate, const Rational* aspect);

    // What the HAL holds (no reference is added). The Mirage adapter reads the
    // mode format directly.
    IVrxDevice* device() const { return device_; }
    int channelCount() const { return channelCount_; }
    IVrxChannel* channel(int index) const { return channels_[index]; }
    IVrxMode* attachedMode() const { return mode_; }
    IVrxOutputControl* outputControl() const { return control_; }
    IVrxFormat* modeFormat() const { return modeFormat_; }
    const OutputSettings& request() const { return request_; }
    bool closed() const { return closed_; }

protected:
    bool AppendChannel(IVrxChannel* channel);
    void ReleaseChannels();
    void ReleaseDeviceObjects();

    // Members in this order; each reference member holds one reference.

    IVrxEnum* enum_ = nullptr;
    IVrxDevice* device_ = nullptr;
    IVrxChannel** channels_ = nullptr;
    int channelCount_ = 0;
    int channelCapacity_ = 0;
    IVrxMode* mode_ = nullptr;
    CConvert* convert_ = nullptr;
    IVrxOutputControl* control_ = nullptr;
    IVrxFormat* modeFormat_ = nullptr;
    OutputSettings request_;
    // The last open got as far as a running output; only then may an equal
    // request keep it.
    bool opened_ = false;
    bool closed_ = false;
};
