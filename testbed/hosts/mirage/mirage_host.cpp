/*
 * Implements the testbed Mirage host. The constructor fills a context buffer with canary bytes and
 * stores the service entry and image record in it. It then creates the main window, and only after
 * that loads the plug-in and resolves its exports. Plug-in service calls arrive through the static
 * ServiceEntry, which reaches the single live host through g_host. Each call is logged with its
 * words decoded, then answered from scripted results, commands and preferences. Call records,
 * commands, preferences and the held-command name are shared across threads under lock_. SetFrame
 * replaces the image and rewrites its pointer in the image record, so pixels obtained earlier no
 * longer stay valid.
 */
#include "mirage_host.h"

#include <cstdio>
#include <cstring>

using namespace mirage_kit;

namespace {

// Fills every context and image-record byte the host does not set, so a field read before anything
// wrote it shows this value.
constexpr uint8_t kCanary = 0xCD;
const char kWindowClass[] = "MirageMainFrame";

// Set by the constructor and cleared by the destructor; ServiceEntry is a plain function the
// plug-in calls, so this is its only route to the host.
MirageHost* g_host = nullptr;

// How many words each service's block holds.
int BlockWords(int code)
{
    // Unknown codes give 0 words, so Service records an empty block for them and answers 0.
    switch (code) {
    case kServiceMessage: return 1;
    case kServiceCommand: return 2;
    case kServiceCloseWindow: return 6;
    case kServiceOpenWindow:
    case kServiceWindow:
    case kServicePreviewSequence:
    case kService329:
    case kServiceWritePref:
    case kServiceReadPref: return 16;
    default: return 0;
    }
}

// What a word of the block is: 'n' a number, 't' a text, 'b' a buffer.
char WordKind(int code, const int32_t* block, int index)
{
    // For kServiceWindow the kind depends on the sub-operation in block[0]; for example,
    // kWindowTitle makes word 2 a text and the rest numbers.
    switch (code) {
    case kServiceMessage: return 't';
    case kServiceCommand: return index == 0 ? 't' : 'b';
    case kServiceWritePref: return index <= 2 ? 't' : 'n';
    case kServiceReadPref:
        if (index == 0 || index == 1 || index == 3) return 't';
        return index == 2 ? 'b' : 'n';
    case kServiceWindow:
        switch (block[0]) {
        case kWindowTitle: return index == 2 ? 't' : 'n';
        case kWindowAddControl: return index == 8 ? 't' : 'n';
        case kWindowControlHelp: return index == 3 ? 't' : 'n';
        default: return 'n';
        }
    default: return 'n';
    }
}

// Marks in MirageServiceCall::texts for words that are not texts to show.
const char kBufferMark[] = "\x01";
// Compared by string equality in Line; real texts are stored in quotes, so they never equal either
// mark.
const char kNullTextMark[] = "\x02";

// Block words carry addresses as 32-bit values; this turns one back into a char pointer.
const char* TextAt(int32_t word) { return reinterpret_cast<const char*>(static_cast<uintptr_t>(word)); }

}  // namespace

std::string MirageServiceCall::Line() const
{
    // Only trailing zeros are trimmed from the output; the count after "/" stays the full block
    // size, so words {5,0,0} print as "code/3: 5".
    size_t shown = words.size();
    while (shown > 0 && words[shown - 1] == 0) --shown;
    std::string line = std::to_string(code) + "/" + std::to_string(words.size()) + ":";
    for (size_t i = 0; i < shown; ++i) {
        line += ' ';
        if (texts[i] == kBufferMark) {
            line += "buf";
        } else if (texts[i] == kNullTextMark) {
            line += "NULL";
        } else if (!texts[i].empty()) {
            line += texts[i];
        } else {
            char number[16];
            const int32_t w = words[i];
            // Small values print in decimal, others in hex; 0x5100 prints as 0x5100 and -1 as
            // 0xFFFFFFFF.
            if (w > -4096 && w < 4096)
                snprintf(number, sizeof number, "%d", static_cast<int>(w));
            else
                snprintf(number, sizeof number, "0x%X", static_cast<unsigned>(w));
            line += number;
        }
    }
    return line;
}

// ---------------------------------------------------------------------------

MirageHostImage::~MirageHostImage()
{
    // Releases the whole reservation, guard page included, from its base.
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
}

bool MirageHostImage::Allocate(size_t bytes)
{
    // The previous block is freed first, so a data() pointer from an earlier Allocate no longer
    // points to valid memory.
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    base_ = data_ = nullptr;
    bytes_ = 0;
    // Zero bytes succeeds with data_ left null.
    if (bytes == 0) return true;
    const size_t page = 4096;
    // Rounds up to whole pages plus one guard page; for 10 bytes, body is 4096 and 8192 bytes are
    // reserved.
    const size_t body = (bytes + page - 1) / page * page;
    base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, body + page, MEM_RESERVE | MEM_COMMIT,
                                               PAGE_READWRITE));
    if (!base_) return false;
    DWORD old = 0;
    VirtualProtect(base_ + body, page, PAGE_NOACCESS, &old);
    // Places the block flush against the guard page; for 10 bytes, data_ is base_+4086, so the
    // first byte past the end faults at once.
    data_ = base_ + body - bytes;
    bytes_ = bytes;
    return true;
}

// ---------------------------------------------------------------------------

MirageHost::MirageHost(const std::wstring& pluginPath, const char* windowTitle)
    : context_(kContextSize, kCanary)
{
    // Set before the window and plug-in exist, so ServiceEntry reaches this host for any call from
    // then on.
    g_host = this;
    commandHeld_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    commandReleased_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Only the pixel pointer field of the image record is ever written, by SetFrame.
    memset(imageRecord_, kCanary, sizeof imageRecord_);
    SetContextPointer(kCtxService, reinterpret_cast<const void*>(&MirageHost::ServiceEntry));
    SetContextPointer(kCtxImage, imageRecord_);
    // Writes zero geometry, layout offsets 1,2,3,0, and a null pixel pointer until a real frame is
    // set.
    SetFrame(0, 0, 1, 2, 3, 0);

    // The main window exists, and its thread pumps, before the plug-in loads.
    mainWindow_ = std::make_unique<HostMainWindow>(kWindowClass, windowTitle);
    window_ = mainWindow_->hwnd();

    // Leaves every export null, so loaded() is false.
    if (pluginPath.empty()) return;  // a host without a plug-in: services only
    plugin_ = LoadLibraryW(pluginPath.c_str());
    if (!plugin_) return;
    // A missing export resolves to null.
    auto entry = [this](const char* name) { return reinterpret_cast<void*>(GetProcAddress(plugin_, name)); };
    close_ = reinterpret_cast<PiCloseFn>(entry("PI_Close"));
    about_ = reinterpret_cast<PiAboutFn>(entry("PI_About"));
    parameters_ = reinterpret_cast<PiParametersFn>(entry("PI_Parameters"));
    start_ = reinterpret_cast<PiStartFn>(entry("PI_Start"));
    finish_ = reinterpret_cast<PiFinishFn>(entry("PI_Finish"));
    sequenceStart_ = reinterpret_cast<PiSequenceStartFn>(entry("PI_SequenceStart"));
    work_ = reinterpret_cast<PiWorkFn>(entry("PI_Work"));
    sequenceFinish_ = reinterpret_cast<PiSequenceFinishFn>(entry("PI_SequenceFinish"));
    msg_ = reinterpret_cast<PiMsgFn>(entry("PI_Msg"));
    // loaded() is true only when every export is there.
    if (close_ && about_ && parameters_ && start_ && finish_ && sequenceStart_ && work_ &&
        sequenceFinish_ && msg_)
        open_ = reinterpret_cast<PiOpenFn>(entry("PI_Open"));
}

MirageHost::~MirageHost()
{
    // The window goes first, while the plug-in's code is still mapped, since its teardown runs on
    // the window thread.
    DestroyMainWindow();
    mainWindow_.reset();
    if (plugin_) FreeLibrary(plugin_);
    CloseHandle(commandHeld_);
    CloseHandle(commandReleased_);
    // Cleared last; after this, ServiceEntry answers 0 to any late call.
    g_host = nullptr;
}

int MirageHost::OnWindowThread(const std::function<int()>& fn)
{
    // fn is captured by reference, so this relies on Run having called it before returning, as its
    // returned result implies.
    return static_cast<int>(mainWindow_->Run([&fn] { return static_cast<INT_PTR>(fn()); }));
}

void MirageHost::Activate(bool active)
{
    // Skipped once the window is gone; SendMessageA waits until the window thread has handled the
    // message.
    if (window_ && IsWindow(window_)) SendMessageA(window_, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void MirageHost::DestroyMainWindow()
{
    // Waits without limit for the window thread to finish; window_ is cleared afterwards, which
    // Activate checks.
    mainWindow_->DestroyAsync();
    mainWindow_->WaitClosed(INFINITE);
    window_ = nullptr;
}

// ---------------------------------------------------------------------------

int32_t MirageHost::ContextInt(uint32_t offset) const
{
    // The offset is not range-checked; callers keep offset+4 within kContextSize.
    int32_t value;
    memcpy(&value, context_.data() + offset, sizeof value);
    return value;
}

void MirageHost::SetContextInt(uint32_t offset, int32_t value)
{
    SetContextBytes(offset, &value, sizeof value);
}

void MirageHost::SetContextPointer(uint32_t offset, const void* pointer)
{
    // Stores the pointer's own bytes at the offset.
    SetContextBytes(offset, &pointer, sizeof pointer);
}

void MirageHost::SetContextBytes(uint32_t offset, const void* bytes, size_t count)
{
    memcpy(context_.data() + offset, bytes, count);
}

uint8_t* MirageHost::SetFrame(int width, int height, int r, int g, int b, int a, uint8_t fill)
{
    SetContextInt(kCtxWidth, width);
    SetContextInt(kCtxHeight, height);
    // Each offset is narrowed to one byte; the four land consecutively starting at kCtxOffsetRed.
    const int8_t offsets[4] = {static_cast<int8_t>(r), static_cast<int8_t>(g), static_cast<int8_t>(b),
                               static_cast<int8_t>(a)};
    SetContextBytes(kCtxOffsetRed, offsets, sizeof offsets);
    // Computed in 64 bits; 720x486 gives 1,399,680 bytes. A non-positive dimension, or a size over
    // 256 MiB, gives 0 and a null image.
    const long long bytes = width > 0 && height > 0 ? 4LL * width * height : 0;
    image_.Allocate(bytes <= (256LL << 20) ? static_cast<size_t>(bytes) : 0);
    // Filled only when allocation succeeded.
    if (image_.data()) memset(image_.data(), fill, image_.size());
    uint8_t* pixels = image_.data();
    // The record gets the new pointer, null for an empty frame.
    memcpy(imageRecord_ + kImagePixels, &pixels, sizeof pixels);
    return pixels;
}

// ---------------------------------------------------------------------------

int MirageHost::Open() { return open_(context()); }
// Each wrapper passes the context first. The export pointers are all set only when loaded() is
// true, so callers check that first.
int MirageHost::Close() { return close_(context()); }
int MirageHost::About() { return about_(context()); }
int MirageHost::Parameters(int arg) { return parameters_(context(), arg); }
int MirageHost::Start(int a, int b, int c, int d) { return start_(context(), a, b, c, d); }
void MirageHost::Finish() { finish_(context()); }
int MirageHost::SequenceStart(int arg) { return sequenceStart_(context(), arg); }
int MirageHost::Work() { return work_(context()); }
void MirageHost::SequenceFinish() { sequenceFinish_(context()); }
int MirageHost::Msg(int message, int arg, int* data) { return msg_(context(), message, arg, data); }

int MirageHost::PlaySequence(int frames, const std::function<void(int frame)>& drawFrame)
{
    // Anything but exactly 1 aborts before any frame, and SequenceFinish is not called.
    if (SequenceStart(0) != 1) return -1;
    int shown = 0;
    for (int i = 0; i < frames; ++i) {
        // drawFrame is optional; it runs before each Work so the image holds that frame's pixels.
        if (drawFrame) drawFrame(i);
        if (Work() == 1) ++shown;
    }
    SequenceFinish();
    return shown;
}

int MirageHost::ControlUsed(int id)
{
    // The rest of the array is zero; ControlUsed(11) sends {11,0,0,0,0,0,0,0}.
    int data[8] = {id};
    return MsgFromWindow(kMsgControl, data);
}

int MirageHost::WindowClosing(int openNextTime)
{
    // openNextTime goes in word 4; all other words are 0.
    int data[8] = {0, 0, 0, 0, openNextTime};
    return MsgFromWindow(kMsgWindowClosing, data);
}

// ---------------------------------------------------------------------------

int MirageHost::ServiceEntry(void* ctx, int code, int32_t* block)
{
    // A call with another context is answered 0 and not recorded.
    if (!g_host || ctx != g_host->context()) return 0;
    return g_host->Service(code, block);
}

int MirageHost::Service(int code, int32_t* block)
{
    MirageServiceCall call;
    call.code = code;
    call.thread = GetCurrentThreadId();
    const int n = BlockWords(code);
    // The plug-in's block must hold at least n words.
    call.words.assign(block, block + n);
    call.texts.resize(n);
    for (int i = 0; i < n; ++i) {
        const char kind = WordKind(code, block, i);
        // Texts are copied now, in quotes; a null text word becomes kNullTextMark and shows as
        // NULL.
        if (kind == 'b')
            call.texts[i] = kBufferMark;
        else if (kind == 't')
            call.texts[i] = block[i] ? "\"" + std::string(TextAt(block[i])) + "\"" : kNullTextMark;
    }

    int result = 0;
    switch (code) {
    // Scripted answers; they default to kParameterWindow, 1 and 1.
    case kServiceOpenWindow: result = openWindowResult_; break;
    case kServiceCloseWindow: result = closeWindowResult_; break;
    case kServiceMessage: result = messageResult_; break;
    case kServiceWindow:
    case kServicePreviewSequence:
    // These three services always succeed.
    case kService329: result = 1; break;
    case kServiceCommand: {
        bool hold;
        {
            SectionHold guard(lock_);
            // Matched and cleared under the lock, so only the first matching call is held; the
            // wait itself runs outside the lock so other service calls and the release can
            // proceed.
            hold = block[0] && !heldCommand_.empty() && heldCommand_ == TextAt(block[0]);
            if (hold) heldCommand_.clear();
        }
        if (hold) {
            // Tells WaitCommandHeld a call is waiting, then blocks until ReleaseCommand.
            SetEvent(commandHeld_);
            WaitForSingleObject(commandReleased_, INFINITE);
        }
        SectionHold guard(lock_);
        // Looked up after any hold, so a reply set during the hold is used.
        auto it = block[0] ? commands_.find(TextAt(block[0])) : commands_.end();
        if (it != commands_.end()) {
            result = it->second.result;
            // The stored reply bytes are copied as given, with a terminator only if the script
            // included one; nothing is written when the result is 0 or the buffer is null.
            if (result && block[1])
                memcpy(reinterpret_cast<char*>(static_cast<uintptr_t>(block[1])),
                       it->second.bytes.data(), it->second.bytes.size());
        }
        break;
    }
    case kServiceWritePref:
        if (block[0] && block[1] && block[2]) SetPref(TextAt(block[0]), TextAt(block[1]), TextAt(block[2]));
        result = 1;
        break;
    case kServiceReadPref: {
        // The stored value, else the default; at most size bytes with the terminator.
        std::string value;
        // Falls back to the default in word 3, or an empty string when that is null.
        if (!block[0] || !block[1] || !GetPref(TextAt(block[0]), TextAt(block[1]), &value))
            value = block[3] ? TextAt(block[3]) : "";
        char* buffer = reinterpret_cast<char*>(static_cast<uintptr_t>(block[2]));
        const int size = block[4];
        if (buffer && size > 0) {
            // Copies min(length, size-1) bytes; size 4 with "hello" gives "hel" plus the
            // terminator.
            const size_t n = value.size() < static_cast<size_t>(size - 1) ? value.size() : size - 1;
            memcpy(buffer, value.data(), n);
            buffer[n] = '\0';
        }
        result = 1;
        break;
    }
    default: break;
    }
    // Recorded after any hold, so records follow completion order, not arrival order.
    call.result = result;
    Record(std::move(call));
    return result;
}

void MirageHost::Record(MirageServiceCall call)
{
    SectionHold guard(lock_);
    // Services arrive on plug-in threads as well as the window thread.
    calls_.push_back(std::move(call));
}

std::vector<MirageServiceCall> MirageHost::Calls() const
{
    SectionHold guard(lock_);
    // A copy, so the caller reads it without holding the lock.
    return calls_;
}

std::vector<std::string> MirageHost::CallLines() const
{
    std::vector<std::string> lines;
    // Lines are built from the copy, outside the lock.
    for (const MirageServiceCall& call : Calls()) lines.push_back(call.Line());
    return lines;
}

void MirageHost::ClearCalls()
{
    SectionHold guard(lock_);
    calls_.clear();
}

void MirageHost::SetCommand(const std::string& command, int result, const std::string& reply)
{
    SectionHold guard(lock_);
    // Replaces any earlier reply for the same command.
    commands_[command] = Reply{result, reply};
}

void MirageHost::ClearCommands()
{
    SectionHold guard(lock_);
    commands_.clear();
}

void MirageHost::SetProject(const std::string& id, const std::string& info)
{
    // Replies carry their own terminating NUL; id "1" scripts "tv_ProjectCurrentID" and
    // "tv_ProjectInfo 1".
    SetCommand("tv_ProjectCurrentID", 1, id + std::string(1, '\0'));
    SetCommand("tv_ProjectInfo " + id, 1, info + std::string(1, '\0'));
}

void MirageHost::HoldCommand(const std::string& command)
{
    SectionHold guard(lock_);
    // Both events are reset before the command is named, so a signal left from an earlier hold
    // cannot satisfy WaitCommandHeld.
    ResetEvent(commandHeld_);
    ResetEvent(commandReleased_);
    heldCommand_ = command;
}

bool MirageHost::WaitCommandHeld(DWORD timeoutMs)
{
    // True only if a held call signalled within the timeout.
    return WaitForSingleObject(commandHeld_, timeoutMs) == WAIT_OBJECT_0;
}

void MirageHost::ReleaseCommand() { SetEvent(commandReleased_); }

void MirageHost::SetPref(const std::string& section, const std::string& key, const std::string& value)
{
    SectionHold guard(lock_);
    // Overwrites any value for the same section and key.
    prefs_[{section, key}] = value;
}

bool MirageHost::GetPref(const std::string& section, const std::string& key, std::string* value) const
{
    SectionHold guard(lock_);
    auto it = prefs_.find({section, key});
    if (it == prefs_.end()) return false;
    *value = it->second;
    return true;
}

void MirageHost::ClearPrefs()
{
    SectionHold guard(lock_);
    prefs_.clear();
}
