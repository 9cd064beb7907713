// CConvert: puts one RGB core-engine image into the device's YUY2 frame.
// It brings the image to an even width, matches its size to the frame
// (directly, by the 720-pixel 480/486-line rule, centred, fitted to its
// pixel aspect, or filled), converts pixels on the two workers and, where
// scaling is needed, has the core engine's video processor scale and place
// a YUY2 intermediate. Intermediate images are kept between frames.
//
// No virtual operations: it is the second base of CHalConvert. Its frame
// operations are called by one thread at a time (the adapters serialise).
#pragma once

#include <windows.h>

#include "convert/output_flags.h"

struct IVrxFormat;
struct IVrxImage;
struct IVrxVideoProcessor;
struct IVrxVideoProcessor2;

class CConvert {
public:
    // Takes a hold on the worker pool and records whether the processor has SSE2.
    CConvert();
    // Gives the pool back, then Close.
    ~CConvert();

    CConvert(const CConvert&) = delete;
    CConvert& operator=(const CConvert&) = delete;

    // After every successful configure: a reopened device drops all cached images. Returns 1.
    int Start(int reopened);
    // Returns 1.
    int Stop();
    // Releases the source, even-width, YUY2 and scaled images, in this order.
    void ReleaseImages();
    // ReleaseImages; and when a video processor is held, releases it and has
    // the core-engine loader let the core engine go.
    void Close();

    // src into the device frame dst; flags AND ScaleModeMask picks the placement.
    HRESULT Output(IVrxImage* src, IVrxImage* dst, DWORD flags);
    // A host's block of width x height pixels (rows back to back) copied into
    // the kept source image, then Output. bitsPerPixel 64 or else 32.
    HRESULT OutputPixels(IVrxImage* dst, const void* pixels, int width, int height, int aspectX,
                         int aspectY, DWORD flags, int bitsPerPixel);
    // One source-image pixel from one host pixel; reads only that host pixel. Returns 0.
    static int CopyPixel(const void* src, void* dst, int order, int hasAlpha, int bitsPerPixel);

    // The active rectangle of src into the active rectangle of dst, on the workers.
    HRESULT ConvertFrame(IVrxImage* src, IVrxImage* dst);
    HRESULT RunConversionArgb(const RECT* srcRect, IVrxImage* src, const RECT* dstRect,
                              IVrxImage* dst);
    HRESULT RunConversionBgra(const RECT* srcRect, IVrxImage* src, const RECT* dstRect,
                              IVrxImage* dst);
    // "ColorSpace" of the per-user settings, read anew: 1 or 2.
    static int GetColorSpace();

    // src itself (even width) or the even-width copy, with a reference for the caller.
    HRESULT PadToEvenWidth(IVrxImage* src, IVrxImage** out);
    // src scaled into dst: width a target width in square-pixel units, height in lines.
    HRESULT ScaleOutput(IVrxImage* src, IVrxImage* dst, int width, int height);
    // Ranks a frame (w1 x h1, aspect ax1:ay1) against a video mode (w2 x h2,
    // aspect ax2:ay2): 0 same size, 1 the frame fits, E_FAIL it does not.
    static int CheckSize(int w1, int h1, int w2, int h2, int ax1, int ay1, int ax2, int ay2);
    // Releases what *out holds, then a new image of the format. E_FAIL when out is NULL.
    HRESULT CreateImage(IVrxFormat* format, int flag, IVrxImage** out);
    // Recorded only; nothing consults it.
    void SetMaxSize(int width, int height);

    // Places src as ScaleCenter does, without filling the frame first.
    HRESULT ConvertCentered(IVrxImage* src, IVrxImage* dst);

private:
    void ReleaseIntermediates();
    HRESULT CreateVideoProcessor();
    HRESULT ProcessorConvert(IVrxImage* src, IVrxImage* dst);
    HRESULT ProcessorBlit(IVrxImage* src, const RECT* rect, IVrxImage* dst);
    HRESULT ProcessorFill(DWORD value, IVrxImage* dst);
    HRESULT DirectPlacement(IVrxImage* source, IVrxImage* dst, SIZE srcSize, SIZE dstSize);
    HRESULT CentredPlacement(IVrxImage* source, IVrxImage* dst, SIZE srcSize, SIZE dstSize);
    HRESULT FillPlacement(IVrxImage* source, IVrxImage* dst, SIZE dstSize);
    HRESULT MakeSourceImage(IVrxImage* dst, int width, int height, int aspectX, int aspectY,
                            int order, int bitsPerPixel);

    IVrxVideoProcessor2* m_processor2 = nullptr;  // the first choice, made by the first Output
    IVrxVideoProcessor* m_processor = nullptr;    // only when the first could not be made
    IVrxImage* m_source = nullptr;                // OutputPixels' copy of the host pixels
    IVrxImage* m_evenWidth = nullptr;             // one pixel wider copy of an odd-width source
    IVrxImage* m_yuy2 = nullptr;                  // the source in YUY2 at its own size
    IVrxImage* m_scaled = nullptr;                // the intermediate scaled to its placement
    int m_maxWidth = 2048;
    int m_maxHeight = 2048;
    DWORD m_scaleMode = ScaleNone;                // recorded by OutputPixels only
};

// Fills count 32-bit words with value; returns value.
DWORD FillDwords(DWORD* words, DWORD value, int count);
// A square "RGBA" test picture from a clone of format: white within 10
// pixels of either diagonal, black elsewhere.
HRESULT CreateDiagonalsImage(IVrxFormat* format, IVrxImage** out);
