// The testbed's Mirage: a host process for the Mirage plug-in, written from
// what the plug-in interface fixes. It makes its main window ("Mirage ...")
// on a thread of its own that pumps messages, and only then loads the
// plug-in, so the plug-in finds the window when it is attached. It fills a
// plug-in context of the fixed layout (canary bytes everywhere else), answers
// the services (each call recorded), keeps preferences, answers project
// commands from a script, and calls the exports: the window's operations
// (open, parameters, messages, about, close) on the window thread, frames on
// whichever thread calls them, as Mirage's render threads do.
// One host per process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_main_window.h"
#include "section_lock.h"
#include "mirage_kit.h"

// One service call as the host saw it.
struct MirageServiceCall {
    int code = 0;
    std::vector<int32_t> words;  // the block, as many words as the service takes
    std::vector<std::string> texts;  // per word: the text it points to, when it is a text
    int result = 0;
    DWORD thread = 0;

    // "code/words: w0 w1 ...", trailing zero words left out; texts quoted,
    // buffers as buf; numbers in decimal below 4096, else in hex.
    std::string Line() const;
};

// The image the host hands over: width x height pixels of 4 bytes, rows
// packed, top row first; the block ends where a no-access page begins.
class MirageHostImage {
public:
    MirageHostImage() = default;
    ~MirageHostImage();
    MirageHostImage(const MirageHostImage&) = delete;
    MirageHostImage& operator=(const MirageHostImage&) = delete;

    bool Allocate(size_t bytes);
    uint8_t* data() { return data_; }
    size_t size() const { return bytes_; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t bytes_ = 0;
    size_t reserved_ = 0;
};

class MirageHost {
public:
    static constexpr int32_t kParameterWindow = 0x5100;  // handle the host gives its window

    // Makes the main window, then loads the plug-in from pluginPath.
    explicit MirageHost(const std::wstring& pluginPath, const char* windowTitle = "Mirage - testbed");
    // Destroys the main window if it still exists and ends its thread. The
    // plug-in stays loaded (it pins itself).
    ~MirageHost();
    MirageHost(const MirageHost&) = delete;
    MirageHost& operator=(const MirageHost&) = delete;

    bool loaded() const { return open_ != nullptr; }
    HWND mainWindow() const { return window_; }
    DWORD windowThreadId() const { return mainWindow_->threadId(); }

    // The context handed to every export.
    void* context() { return context_.data(); }
    uint8_t* contextBytes() { return context_.data(); }
    int32_t ContextInt(uint32_t offset) const;
    void SetContextInt(uint32_t offset, int32_t value);
    void SetContextPointer(uint32_t offset, const void* pointer);
    void SetContextBytes(uint32_t offset, const void* bytes, size_t count);

    // Frame geometry and layout (offsets of R, G, B, A) written into the
    // context, and a fresh host image of width x height x 4 bytes filled with
    // `fill` bytes. Returns the pixels (NULL for an empty size).
    uint8_t* SetFrame(int width, int height, int r, int g, int b, int a, uint8_t fill = 0);
    uint8_t* pixels() { return image_.data(); }
    uint8_t* imageRecord() { return imageRecord_; }

    // The exports, called on the calling thread.
    int Open();
    int Close();
    int About();
    int Parameters(int arg);
    int Start(int a, int b, int c, int d);
    void Finish();
    int SequenceStart(int arg);
    int Work();
    void SequenceFinish();
    int Msg(int message, int arg, int* data);
    // A whole sequence as Mirage plays one: start, every frame, finish.
    // Returns the number of frames whose work gave 1, -1 when the start failed.
    int PlaySequence(int frames, const std::function<void(int frame)>& drawFrame);

    // Runs fn on the main window's thread and returns its result.
    int OnWindowThread(const std::function<int()>& fn);
    // The window operations as Mirage runs them, on the window thread.
    int OpenFromWindow() { return OnWindowThread([this] { return Open(); }); }
    int CloseFromWindow() { return OnWindowThread([this] { return Close(); }); }
    int AboutFromWindow() { return OnWindowThread([this] { return About(); }); }
    int ParametersFromWindow(int arg) { return OnWindowThread([this, arg] { return Parameters(arg); }); }
    int MsgFromWindow(int message, int* data)
    {
        return OnWindowThread([this, message, data] { return Msg(message, 0, data); });
    }
    int ControlUsed(int id);           // message 201 with data[0] = id
    int WindowClosing(int openNextTime);  // message 101 with data[4] = openNextTime

    // The application gains (true) or loses (false) activation.
    void Activate(bool active);
    // Destroys the main window on its thread (the plug-in's teardown runs there).
    void DestroyMainWindow();

    // Service records.
    std::vector<MirageServiceCall> Calls() const;
    std::vector<std::string> CallLines() const;
    void ClearCalls();

    // Answers.
    void SetOpenWindowResult(int32_t handle) { openWindowResult_ = handle; }
    void SetMessageResult(int result) { messageResult_ = result; }
    void SetCloseWindowResult(int result) { closeWindowResult_ = result; }
    // The reply of a project command: result non-zero writes `reply` (its
    // bytes as given; add the terminator yourself) into the plug-in's buffer.
    void SetCommand(const std::string& command, int result, const std::string& reply);
    void ClearCommands();
    // The two commands of a project whose info reply is `info`.
    void SetProject(const std::string& id, const std::string& info);
    // The next call of that command waits inside the host until released;
    // WaitCommandHeld tells when one is waiting.
    void HoldCommand(const std::string& command);
    bool WaitCommandHeld(DWORD timeoutMs);
    void ReleaseCommand();

    // Preferences, kept per section and key.
    void SetPref(const std::string& section, const std::string& key, const std::string& value);
    bool GetPref(const std::string& section, const std::string& key, std::string* value) const;
    void ClearPrefs();

private:
    static int ServiceEntry(void* ctx, int code, int32_t* block);
    int Service(int code, int32_t* block);
    void Record(MirageServiceCall call);

    std::vector<uint8_t> context_;
    uint8_t imageRecord_[mirage_kit::kImageRecordSize];
    MirageHostImage image_;

    std::unique_ptr<HostMainWindow> mainWindow_;
    HWND window_ = nullptr;  // NULL once the window is destroyed

    HMODULE plugin_ = nullptr;
    mirage_kit::PiOpenFn open_ = nullptr;
    mirage_kit::PiCloseFn close_ = nullptr;
    mirage_kit::PiAboutFn about_ = nullptr;
    mirage_kit::PiParametersFn parameters_ = nullptr;
    mirage_kit::PiStartFn start_ = nullptr;
    mirage_kit::PiFinishFn finish_ = nullptr;
    mirage_kit::PiSequenceStartFn sequenceStart_ = nullptr;
    mirage_kit::PiWorkFn work_ = nullptr;
    mirage_kit::PiSequenceFinishFn sequenceFinish_ = nullptr;
    mirage_kit::PiMsgFn msg_ = nullptr;

    mutable SectionLock lock_;
    std::vector<MirageServiceCall> calls_;
    struct Reply {
        int result;
        std::string bytes;
    };
    std::map<std::string, Reply> commands_;
    std::map<std::pair<std::string, std::string>, std::string> prefs_;
    std::string heldCommand_;
    HANDLE commandHeld_ = nullptr;      // set when a held command waits
    HANDLE commandReleased_ = nullptr;  // set to let it go on
    int32_t openWindowResult_ = kParameterWindow;
    int messageResult_ = 1;
    int closeWindowResult_ = 1;
};
