// One frame at a time across every process that loaded this same plug-in
// file: a one-byte spin lock in a data section that Windows maps once for all
// of them. Each build is its own file with its own byte.
//
// A process that dies holding the byte would leave every other one waiting
// for ever; each holder therefore also owns a named mutex whose name derives
// from the plug-in file's identity (volume and file index, the same for every
// path that reaches the file), and a waiter that inherits that mutex
// abandoned frees the dead holder's byte.
#pragma once

// The lock byte: 0 free, 1 held.
extern "C" volatile char g_renderLock;

// Takes the lock, waiting as long as another holder keeps it: 1.
int LockRender();
void UnlockRender();

// Exchanges 1 into the byte (a full barrier) until the old value was 0,
// yielding the time slice between tries; returns 1.
int SpinLockAcquire(volatile char* lock);
// Stores 0 with release ordering.
void SpinLockRelease(volatile char* lock);
