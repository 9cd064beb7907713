#pragma once

// Keeps the host-window watch's teardown (output off, converter and HAL
// closed, the adapter's release callback) from running while a frame is in
// progress on another thread.
//
// Every adapter holds one for the whole of a frame operation: configure,
// buffers, conversion, commit, and any switch of the output. Teardown holds
// one while it closes and releases, so it waits for the frame in progress,
// and a frame that starts after it finds the HAL gone or closed. It is never
// held while waiting for another process (the host window's thread takes
// it): an adapter that must wait between its configure and its output lets
// it go for the wait and looks at its HAL again afterwards.
//
// It is the outermost lock: take it before any lock of an adapter's own.
// It is recursive on one thread and is never deleted while the library is
// loaded.
class CFrameGuard {
public:
    CFrameGuard();
    ~CFrameGuard();

    CFrameGuard(const CFrameGuard&) = delete;
    CFrameGuard& operator=(const CFrameGuard&) = delete;
};
