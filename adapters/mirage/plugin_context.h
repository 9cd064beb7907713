// The host's record that Mirage hands to every export, and its service
// entry. Only the fields the plug-in uses are declared, at their byte
// offsets; the host owns the record and it is valid for one call only.
#pragma once

#include <cstddef>
#include <cstdint>

struct PluginContext;

// The host's service entry: context, service code, argument block (32-bit
// words on the caller's stack, valid for the call). C calling convention.
typedef int(__cdecl* HostServiceFn)(PluginContext* ctx, int code, int32_t* block);

// The host image record: the first pixel's address at +0x0C; 4-byte pixels,
// rows packed, top row first.
struct HostImage {
    uint8_t reserved[0x0C];
    uint8_t* pixels;
};

struct PluginContext {
    uint8_t reserved000[0x088];
    int32_t versionMajor;        // 0x088
    int32_t versionMinor;        // 0x08C
    char identifier[16];         // 0x090: the preference section
    uint8_t reserved0A0[0x110 - 0x0A0];
    int32_t clearedAtOpenA;      // 0x110
    int32_t clearedAtOpenB;      // 0x114
    HostServiceFn service;       // 0x118
    uint8_t reserved11C[0x128 - 0x11C];
    int32_t width;               // 0x128: frame width in pixels
    int32_t height;              // 0x12C: frame height in lines
    uint8_t reserved130[0x144 - 0x130];
    int8_t offsetRed;            // 0x144: byte offsets of the channels in a pixel
    int8_t offsetGreen;          // 0x145
    int8_t offsetBlue;           // 0x146
    int8_t offsetAlpha;          // 0x147
    HostImage* image;            // 0x148
};

static_assert(offsetof(PluginContext, versionMajor) == 0x088, "context layout");
static_assert(offsetof(PluginContext, versionMinor) == 0x08C, "context layout");
static_assert(offsetof(PluginContext, identifier) == 0x090, "context layout");
static_assert(offsetof(PluginContext, clearedAtOpenA) == 0x110, "context layout");
static_assert(offsetof(PluginContext, clearedAtOpenB) == 0x114, "context layout");
static_assert(offsetof(PluginContext, service) == 0x118, "context layout");
static_assert(offsetof(PluginContext, width) == 0x128, "context layout");
static_assert(offsetof(PluginContext, height) == 0x12C, "context layout");
static_assert(offsetof(PluginContext, offsetRed) == 0x144, "context layout");
static_assert(offsetof(PluginContext, offsetAlpha) == 0x147, "context layout");
static_assert(offsetof(PluginContext, image) == 0x148, "context layout");
static_assert(offsetof(HostImage, pixels) == 0x0C, "image record layout");
