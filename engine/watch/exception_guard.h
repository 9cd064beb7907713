// A structured-exception guard (the compiler offers no __try/__except on this
// target): runs body(context) and ends any exception raised inside it there.
#pragma once

// True when body returned; false when an exception ended inside it (the
// frames it had entered are unwound, body's work stops where it faulted).
bool RunUnderExceptionGuard(void (*body)(void* context), void* context);
