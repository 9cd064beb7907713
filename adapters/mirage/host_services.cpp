/*
 * Wraps each host service in a function that builds a zero-filled block of 32-bit words on the
 * stack, puts its arguments at fixed positions and passes it through the context's service entry.
 * All window operations share one service code and are told apart by a subcommand in word 0; each
 * other service has its own code. Text and buffer pointers enter the block as words through Word.
 */
#include "host_services.h"

namespace {

// Block words are 32 bits; pointers go in as they are (a 32-bit process).
int32_t Word(const void* pointer) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// Word 0 of a kHostWindow block; every window call puts the window handle in word 1.
enum WindowSubcommand {
    kWindowTitle = 2,
    kWindowShow = 3,
    kWindowAddControl = 10,
    kWindowControlHelp = 13,
    kWindowControlState = 35,
};

}  // namespace

int HostOpenWindow(PluginContext* ctx, int a, int b, int c, int d, int e, int f)
{
    // Sixteen words with only the first six set; aggregate initialisation zeroes the other ten.
    int32_t block[16] = {a, b, c, d, e, f};
    return ctx->service(ctx, kHostOpenWindow, block);
}

int HostCloseWindow(PluginContext* ctx, int window)
{
    // A six-word block with only the handle set.
    int32_t block[6] = {window};
    return ctx->service(ctx, kHostCloseWindow, block);
}

int HostSetWindowTitle(PluginContext* ctx, int window, const char* text)
{
    int32_t block[16] = {kWindowTitle, window, Word(text)};
    return ctx->service(ctx, kHostWindow, block);
}

int HostAddControl(PluginContext* ctx, int window, int g1, int g2, int g3, int g4, int id, int style,
                   const char* label)
{
    int32_t block[16] = {kWindowAddControl, window, g1, g2, g3, g4, id, style, Word(label)};
    return ctx->service(ctx, kHostWindow, block);
}

int HostShowWindow(PluginContext* ctx, int window)
{
    int32_t block[16] = {kWindowShow, window};
    return ctx->service(ctx, kHostWindow, block);
}

int HostSetControlState(PluginContext* ctx, int window, int id, int state)
{
    int32_t block[16] = {kWindowControlState, window, id, state};
    return ctx->service(ctx, kHostWindow, block);
}

int HostSetControlHelp(PluginContext* ctx, int window, int id, const char* text)
{
    int32_t block[16] = {kWindowControlHelp, window, id, Word(text)};
    return ctx->service(ctx, kHostWindow, block);
}

int HostMessage(PluginContext* ctx, const char* text)
{
    // A block of exactly one word: the text pointer.
    int32_t block[1] = {Word(text)};
    return ctx->service(ctx, kHostMessage, block);
}

int HostCommand(PluginContext* ctx, const char* command, char* reply)
{
    // Two words: the command text, then the buffer that receives the reply.
    int32_t block[2] = {Word(command), Word(reply)};
    return ctx->service(ctx, kHostCommand, block);
}

int HostPreviewSequence(PluginContext* ctx)
{
    int32_t block[16] = {};
    return ctx->service(ctx, kHostPreviewSequence, block);
}

int HostCall329(PluginContext* ctx)
{
    int32_t block[16] = {};
    return ctx->service(ctx, kHostCall329, block);
}

int HostWritePref(PluginContext* ctx, const char* section, const char* key, const char* value)
{
    int32_t block[16] = {Word(section), Word(key), Word(value)};
    return ctx->service(ctx, kHostWritePref, block);
}

int HostReadPref(PluginContext* ctx, const char* section, const char* key, char* buffer,
                 const char* defaultValue, int size)
{
    // Word 4 carries the buffer size as a plain number. ReadFlagPref passes 255 for its 256-byte
    // buffer.
    int32_t block[16] = {Word(section), Word(key), Word(buffer), Word(defaultValue), size};
    return ctx->service(ctx, kHostReadPref, block);
}
