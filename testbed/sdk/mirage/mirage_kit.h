// The testbed's Mirage plug-in kit: what the host and a plug-in agree on, as
// the host side sees it. The plug-in context is a host record of which only
// these byte offsets are shared; the host's own record is larger.
// Test equipment only: the plug-in declares its side on its own.
#pragma once

#include <cstdint>

namespace mirage_kit {

// Fields of the plug-in context, by byte offset.
enum ContextOffset : uint32_t {
    kCtxVersionMajor = 0x088,  // int32, written by the plug-in at open
    kCtxVersionMinor = 0x08C,  // int32, written by the plug-in at open
    kCtxIdentifier = 0x090,    // 16 bytes, NUL-terminated, the preference section
    kCtxIdentifierSize = 16,
    kCtxClearedA = 0x110,      // int32 the plug-in clears at open
    kCtxClearedB = 0x114,      // int32 the plug-in clears at open
    kCtxService = 0x118,       // ServiceFn
    kCtxWidth = 0x128,         // int32 frame width in pixels
    kCtxHeight = 0x12C,        // int32 frame height in lines
    kCtxOffsetRed = 0x144,     // int8 byte offsets of the channels within a pixel
    kCtxOffsetGreen = 0x145,
    kCtxOffsetBlue = 0x146,
    kCtxOffsetAlpha = 0x147,
    kCtxImage = 0x148,         // pointer to the image record
    kContextSize = 0x200,      // the host's whole record
};

// The image record: the first pixel's address at +0x0C.
enum ImageOffset : uint32_t {
    kImagePixels = 0x0C,
    kImageRecordSize = 0x20,
};

// The host's service entry (C convention): context, code, argument block of
// 32-bit words on the caller's stack.
typedef int (*ServiceFn)(void* ctx, int code, int32_t* block);

enum ServiceCode : int {
    kServicePreviewSequence = 130,
    kServiceMessage = 134,
    kServiceCommand = 139,
    kServiceCloseWindow = 229,
    kServiceWindow = 230,  // word 0 picks the subcommand below
    kServiceOpenWindow = 234,
    kService329 = 329,
    kServiceWritePref = 728,
    kServiceReadPref = 729,
};

enum WindowSubcommand : int {
    kWindowTitle = 2,
    kWindowShow = 3,
    kWindowAddControl = 10,
    kWindowControlHelp = 13,
    kWindowControlState = 35,
};

// Messages the host sends through PI_Msg.
enum Message : int {
    kMsgWindowClosing = 101,  // data[4]: whether the window should open next time
    kMsgRedraw = 110,
    kMsgControl = 201,        // data[0]: the control's id
    kMsgFrameChanged = 1007,
};

// The plug-in's exports (C convention).
typedef int (*PiOpenFn)(void* ctx);
typedef int (*PiCloseFn)(void* ctx);
typedef int (*PiAboutFn)(void* ctx);
typedef int (*PiParametersFn)(void* ctx, int arg);
typedef int (*PiStartFn)(void* ctx, int a, int b, int c, int d);
typedef void (*PiFinishFn)(void* ctx);
typedef int (*PiSequenceStartFn)(void* ctx, int arg);
typedef int (*PiWorkFn)(void* ctx);
typedef void (*PiSequenceFinishFn)(void* ctx);
typedef int (*PiMsgFn)(void* ctx, int message, int arg, int* data);

}  // namespace mirage_kit
