#include "project_format.h"

#include <cstdio>
#include <cstring>

#include "host_services.h"

namespace {

constexpr size_t kBufferSize = 1024;

// A reply is usable only with its terminator inside the buffer.
bool Terminated(const char* reply) { return memchr(reply, '\0', kBufferSize) != nullptr; }

// The quote that closes the project name: the first one after position 0
// (the opening quote), up to the terminator.
const char* ClosingQuote(const char* reply)
{
    if (reply[0] == '\0') return nullptr;
    for (size_t i = 1; i < kBufferSize && reply[i] != '\0'; ++i)
        if (reply[i] == '"') return reply + i;
    return nullptr;
}

}  // namespace

int GetProjectFormat(PluginContext* ctx, Rational* rate, Rational* aspect)
{
    if (!rate || !aspect) return 0;
    *rate = Rational{1, 1};
    *aspect = Rational{1, 1};

    char command[kBufferSize];
    char reply[kBufferSize];
    reply[0] = '\0';
    if (!HostCommand(ctx, "tv_ProjectCurrentID", reply) || !Terminated(reply)) return 0;
    const int length = snprintf(command, sizeof command, "tv_ProjectInfo %s", reply);
    if (length < 0 || static_cast<size_t>(length) >= sizeof command) return 0;
    reply[0] = '\0';
    if (!HostCommand(ctx, command, reply) || !Terminated(reply)) return 0;

    // "name" width height pixel-aspect frame-rate ...
    const char* quote = ClosingQuote(reply);
    if (!quote) return 0;
    int width = 0, height = 0;
    float pixelAspect = 0.0f;  // 0 matches nothing below: a missing number changes nothing
    float frameRate = 0.0f;
    if (quote[1] != '\0') sscanf(quote + 2, "%d %d %f %f", &width, &height, &pixelAspect, &frameRate);

    if (pixelAspect == 0.9f)
        *aspect = Rational{648, 720};
    else if (pixelAspect == 1.2f)
        *aspect = Rational{864, 720};
    else if (pixelAspect == 1.06f)
        *aspect = Rational{768, 720};
    else if (pixelAspect == 1.42f)
        *aspect = Rational{1024, 720};

    if (frameRate == 29.97f)
        *rate = Rational{30000, 1001};
    else if (frameRate == 30.0f)
        *rate = Rational{30, 1};
    else if (frameRate == 25.0f)
        *rate = Rational{25, 1};
    return 1;
}
