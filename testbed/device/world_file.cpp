/*
 * Reads a line-based text into a World and a list of knobs. Each line is split into words, and its
 * first word picks a handler. Device, item and mode lines build the tree by attaching to the
 * latest device and its latest item. Frames lines change the frame settings, and knob lines append
 * a knob plus, in a parallel list, its event name. A lone default replaces everything read so far
 * with the default world. Reading stops at the first line a handler rejects, and that line's
 * number is reported.
 */
#include "world_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "knobs.h"

namespace {

// Splits a line into words at blanks; '#' starts a comment.
std::vector<std::string> Words(const char* line)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
        const char c = *p;
        // Any blank ends a word, and '#' also ends the line. Example: "mode 720x486  # ntsc" gives
        // "mode" and "720x486".
        if (c == '\0' || c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (c == '\0' || c == '#') break;
        } else {
            word += c;
        }
    }
    return words;
}

bool ParseInt(const std::string& text, long* value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    *value = strtol(text.c_str(), &end, 0);
    return *end == '\0';
}

bool ParseUnsigned(const std::string& text, unsigned long* value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    *value = strtoul(text.c_str(), &end, 0);
    return *end == '\0';
}

// "a<sep>b" into two integers.
bool ParsePair(const std::string& text, char sep, int* a, int* b)
{
    // Splits at the first separator. "720x486" gives 720 and 486, but a hex width such as
    // "0x2D0x1E6" splits after the 0 and fails.
    const size_t at = text.find(sep);
    long x = 0, y = 0;
    if (at == std::string::npos || !ParseInt(text.substr(0, at), &x) ||
        !ParseInt(text.substr(at + 1), &y))
        return false;
    *a = static_cast<int>(x);
    *b = static_cast<int>(y);
    return true;
}

bool ParseRect(const std::string& text, RECT* rect)
{
    long v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three pieces end at a comma and the last takes the rest, in left, top, right,
        // bottom order, as in "0,0,720,486". Too few commas fail; an extra one leaves a comma in
        // the last piece, which ParseInt rejects.
        const size_t end = i < 3 ? text.find(',', start) : text.size();
        if (end == std::string::npos || !ParseInt(text.substr(start, end - start), &v[i]))
            return false;
        start = end + 1;
    }
    *rect = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

bool ParseGuid(const std::string& text, GUID* guid)
{
    unsigned long d1;
    unsigned d2, d3, b[8];
    int used = 0;
    // Needs the braced form with all eleven fields. The %n count, which sscanf does not include in
    // its return, must equal the length, so nothing may follow the closing brace.
    if (sscanf(text.c_str(), "{%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%n", &d1, &d2, &d3, &b[0],
               &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &used) != 11 ||
        used != static_cast<int>(text.size()))
        return false;
    guid->Data1 = d1;
    guid->Data2 = static_cast<WORD>(d2);
    guid->Data3 = static_cast<WORD>(d3);
    for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<BYTE>(b[i]);
    return true;
}

// "key=value" options after the fixed words of a line.
bool Option(const std::string& word, std::string* key, std::string* value)
{
    // Splits at the first '=', so the value may be empty or hold further '=' signs.
    const size_t at = word.find('=');
    if (at == std::string::npos) return false;
    *key = word.substr(0, at);
    *value = word.substr(at + 1);
    return true;
}

bool ParseDevice(const std::vector<std::string>& w, World* world)
{
    TestbedDeviceDesc desc = {};
    // Identity is on unless the line says noidentity; any word other than the two flags rejects
    // the line.
    desc.withIdentity = 1;
    if (w.size() < 2 || !ParseGuid(w[1], &desc.id)) return false;
    for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "noidentity")
            desc.withIdentity = 0;
        else if (w[i] == "nullid")
            desc.nullIdPointer = 1;
        else
            return false;
    }
    world->devices.push_back(WorldDevice{desc, {}});
    return true;
}

bool ParseItem(const std::vector<std::string>& w, World* world)
{
    unsigned long kind = 0;
    // Takes exactly one word after item, and only after some device line.
    if (w.size() != 2 || world->devices.empty() || !ParseUnsigned(w[1], &kind)) return false;
    world->devices.back().items.push_back(WorldItem{static_cast<DWORD>(kind), {}});
    return true;
}

// mode <w>x<h> <ax>/<ay> <num>/<den> interlaced|progressive [rect=..] [fourcc=XXXX] [bits=N]
bool ParseMode(const std::vector<std::string>& w, World* world)
{
    // Needs an earlier device with an item; the mode joins that device's latest item.
    if (w.size() < 5 || world->devices.empty() || world->devices.back().items.empty())
        return false;
    TestbedFormatDesc mode = {};
    if (!ParsePair(w[1], 'x', &mode.width, &mode.height) ||
        !ParsePair(w[2], '/', &mode.aspectX, &mode.aspectY) ||
        !ParsePair(w[3], '/', &mode.rateNum, &mode.rateDen))
        return false;
    if (w[4] == "interlaced")
        mode.scanType = 1;
    else if (w[4] == "progressive")
        mode.scanType = 2;
    else
        return false;
    // Defaults come before the options: the whole frame as the rect, and a 16-bit bit count.
    mode.rect = RECT{0, 0, mode.width, mode.height};
    mode.fourcc = 0x32595559;  // "YUY2"
    mode.bitCount = 16;
    for (size_t i = 5; i < w.size(); ++i) {
        std::string key, value;
        long n = 0;
        if (!Option(w[i], &key, &value)) return false;
        // Options apply in order, and a later one wins. A known key whose value does not parse
        // falls through to the rejection below.
        if (key == "rect" && ParseRect(value, &mode.rect)) continue;
        if (key == "fourcc" && value.size() == 4) {
            // The four characters are copied in memory order.
            memcpy(&mode.fourcc, value.data(), 4);
            continue;
        }
        if (key == "bits" && ParseInt(value, &n)) {
            mode.bitCount = static_cast<int>(n);
            continue;
        }
        // scan=N sets the scan type by number, overriding the interlaced or progressive word.
        if (key == "scan" && ParseInt(value, &n)) {
            mode.scanType = static_cast<int>(n);
            continue;
        }
        return false;
    }
    world->devices.back().items.back().modes.push_back(mode);
    return true;
}

bool ParseFrames(const std::vector<std::string>& w, World* world)
{
    // Changes the frames the world already has: the defaults set by ReadWorldFile, or whatever
    // earlier frames lines or a default line left.
    TestbedDeviceFrames& f = world->frames;
    for (size_t i = 1; i < w.size(); ++i) {
        std::string key, value;
        long n = 0;
        unsigned long u = 0;
        if (!Option(w[i], &key, &value)) return false;
        if (key == "rect") {
            if (!ParseRect(value, &f.rect)) return false;
            // Naming a rect also turns on chooseRect.
            f.chooseRect = 1;
        } else if (key == "key" && ParseInt(value, &n)) {
            f.withKeyPlane = n != 0;
        } else if (key == "extrapitch" && ParseInt(value, &n)) {
            f.extraPitch = static_cast<int>(n);
        } else if (key == "fill" && ParseUnsigned(value, &u)) {
            f.pictureFill = static_cast<DWORD>(u);
        } else if (key == "keyfill" && ParseUnsigned(value, &u)) {
            // The casts keep only the low bits: keyfill=0x12345 stores 0x2345.
            f.keyFill = static_cast<WORD>(u);
        } else if (key == "auxfill" && ParseUnsigned(value, &u)) {
            f.auxFill = static_cast<BYTE>(u);
        } else if (key == "aux" && ParseUnsigned(value, &u)) {
            f.auxSize = static_cast<DWORD>(u);
        } else {
            return false;
        }
    }
    return true;
}

// knob <call> <action> [status=..] [device=..] [item=..] [mode=..] [first=..] [count=..] [event=..]
bool ParseKnob(const std::vector<std::string>& w, std::vector<TestbedDeviceKnob>* knobs,
               std::vector<std::string>* names)
{
    if (w.size() < 3) return false;
    TestbedDeviceKnob k = {};
    k.call = KnobCallByName(w[1].c_str());
    k.action = KnobActionByName(w[2].c_str());
    // Unset fields default to a status of E_FAIL, a device, item and mode of -1, and a first and
    // count of 0.
    k.status = E_FAIL;
    k.device = k.item = k.mode = -1;
    if (k.call < 0 || k.action < 0) return false;
    std::string name;
    for (size_t i = 3; i < w.size(); ++i) {
        std::string key, value;
        long n = 0;
        unsigned long u = 0;
        if (!Option(w[i], &key, &value)) return false;
        // An empty event= value is not taken as a name; it falls to ParseInt, which rejects the
        // empty text.
        if (key == "event" && !value.empty()) {
            name = value;
            continue;
        }
        // Read as unsigned, so that codes with the top bit set, such as 0x80000000, fit before the
        // cast.
        if (key == "status" && ParseUnsigned(value, &u)) {
            k.status = static_cast<HRESULT>(u);
            continue;
        }
        if (!ParseInt(value, &n)) return false;
        if (key == "device")
            k.device = static_cast<int>(n);
        else if (key == "item")
            k.item = static_cast<int>(n);
        else if (key == "mode")
            k.mode = static_cast<int>(n);
        else if (key == "first")
            k.first = static_cast<int>(n);
        else if (key == "count")
            k.count = static_cast<int>(n);
        else
            return false;
    }
    knobs->push_back(k);
    // Pushed together with the knob, so names stays index-aligned with knobs; "" marks no event.
    names->push_back(name);
    return true;
}

}  // namespace

HRESULT ReadWorldFile(const char* path, World* world, std::vector<TestbedDeviceKnob>* knobs,
                      std::vector<std::string>* eventNames, int* badLine)
{
    *badLine = 0;
    FILE* file = path ? fopen(path, "r") : nullptr;
    if (!file) return E_FAIL;
    *world = World{{}, DefaultFrames()};
    knobs->clear();
    eventNames->clear();
    char line[512];
    int number = 0;
    bool ok = true;
    // number counts the lines read; when a handler fails, the loop ends with number on that line.
    while (ok && fgets(line, sizeof line, file)) {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        // default takes no further words; with any, it is rejected like an unknown keyword.
        if (w[0] == "default" && w.size() == 1)
            *world = DefaultWorld();
        else if (w[0] == "device")
            ok = ParseDevice(w, world);
        else if (w[0] == "item")
            ok = ParseItem(w, world);
        else if (w[0] == "mode")
            ok = ParseMode(w, world);
        else if (w[0] == "frames")
            ok = ParseFrames(w, world);
        else if (w[0] == "knob")
            ok = ParseKnob(w, knobs, eventNames);
        else
            ok = false;
    }
    fclose(file);
    if (!ok) {
        *badLine = number;
        return E_FAIL;
    }
    return S_OK;
}
