// One frame at a time across every process that loaded this same plug-in
// file: a one-byte spin lock in a data section that Windows maps once for all
// of them. Each build is its own file with its own byte.
//
// A process that dies holding the byte would leave every other one waiting
// for ever; each holder therefore also owns a named mutex whose name derives
// from the plug-in file's identity (volume and file index, the same for every
// path that reaches the file), and a waiter that inherits that mutex
// abandoned frees the dead holder's byte. The mutex lives in the global
// namespace with a security descriptor that lets every user wait for it, so
// every process sharing the byte (any session, elevated or not) shares it.
// A process that still cannot reach it holds the byte with a mark of its own
// that no recovery frees.
#pragma once

#include <cstddef>

// The lock byte: 0 free, otherwise held (kRenderLockHeld by a holder that owns
// the mutex, kRenderLockHeldAlone by one that could not reach it).
extern "C" volatile char g_renderLock;
constexpr char kRenderLockHeld = 1;
constexpr char kRenderLockHeldAlone = 2;

// Takes the lock, waiting as long as another holder keeps it: 1.
int LockRender();
void UnlockRender();

// Compare-exchanges `value` into the byte (a full barrier) until it was 0,
// yielding the time slice between tries; returns 1. It never overwrites
// another holder's mark.
int SpinLockAcquire(volatile char* lock, char value = kRenderLockHeld);
// Stores 0 with release ordering.
void SpinLockRelease(volatile char* lock);

// "Global\QuorvexVideoOut.RenderLock.<volume serial><file index>" for the
// file at `path`; false when the file's identity cannot be read.
bool RenderLockMutexName(const wchar_t* path, char* name, size_t size);
