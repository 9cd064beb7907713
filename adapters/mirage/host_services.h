// The host services the plug-in calls, one function each: it packs its
// arguments into the service's block (unlisted words zero) and returns the
// host's result unchanged. Windows are the host's window handles.
#pragma once

#include "plugin_context.h"

enum HostServiceCode {
    kHostPreviewSequence = 130,
    kHostMessage = 134,
    kHostCommand = 139,
    kHostCloseWindow = 229,
    kHostWindow = 230,  // word 0 picks what is done to the window
    kHostOpenWindow = 234,
    kHostCall329 = 329,
    kHostWritePref = 728,
    kHostReadPref = 729,
};

int HostOpenWindow(PluginContext* ctx, int a, int b, int c, int d, int e, int f);
int HostCloseWindow(PluginContext* ctx, int window);
int HostSetWindowTitle(PluginContext* ctx, int window, const char* text);
int HostAddControl(PluginContext* ctx, int window, int g1, int g2, int g3, int g4, int id, int style,
                   const char* label);
int HostShowWindow(PluginContext* ctx, int window);
int HostSetControlState(PluginContext* ctx, int window, int id, int state);
int HostSetControlHelp(PluginContext* ctx, int window, int id, const char* text);
int HostMessage(PluginContext* ctx, const char* text);
// Non-zero: the host ran the command and wrote its NUL-terminated reply.
int HostCommand(PluginContext* ctx, const char* command, char* reply);
int HostPreviewSequence(PluginContext* ctx);
int HostCall329(PluginContext* ctx);
int HostWritePref(PluginContext* ctx, const char* section, const char* key, const char* value);
// The stored value, or the default when there is none, as NUL-terminated text.
int HostReadPref(PluginContext* ctx, const char* section, const char* key, char* buffer,
                 const char* defaultValue, int size);
