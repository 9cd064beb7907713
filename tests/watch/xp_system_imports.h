// The system functions that the plug-in files may import, each with the
// first Windows release that has it. The hosts run on Windows 2000 and XP: a
// file that imports a function the system lacks is refused at load, so
// nothing later than Windows XP belongs here, and a new import is added only
// after its first release has been looked up.
#pragma once

#include <cstddef>
#include <string>

enum WindowsRelease : unsigned {
    kWindows2000 = 0x0500,  // also where the documentation names nothing earlier
    kWindowsXp = 0x0501,
};

struct SystemImport {
    const char* dll;
    const char* function;
    WindowsRelease since;
};

extern const SystemImport kXpSystemImports[];
extern const size_t kXpSystemImportCount;

// The entry of that function (DLL names compared without case), or nullptr.
const SystemImport* FindXpSystemImport(const std::string& dll, const std::string& function);
