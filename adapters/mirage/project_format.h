// The project's frame rate and pixel aspect, asked of the host through its
// text commands.
#pragma once

#include "plugin_context.h"
#include "rational.h"

// Sets both to 1/1, then to the project's values where the host's reply
// gives one the device knows. 1 when the host answered both commands with a
// reply that could be read, else 0 (the values then stay 1/1).
int GetProjectFormat(PluginContext* ctx, Rational* rate, Rational* aspect);
