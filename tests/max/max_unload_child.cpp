// A process of the testbed's 3ds max that ends with the plug-in loaded. Its
// descriptor is given an interface first, so that core.dll gives it a table
// from maxutil.dll; the table's place (descriptor + 4) and block go to the
// file named on the command line, and maxutil.dll logs every zfree there
// from then on. The plug-in's unload at the end of the process must give the
// table back through zfree.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#include "host_calls.h"
#include "testbed_max.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    HMODULE plugin = LoadLibraryW(L"QuorvexVideoOut.bmi");
    MaxDescriptor* descriptor = plugin ? MaxHostClassDesc(plugin, 0) : nullptr;
    if (!descriptor) return 3;
    MaxHostAddInterface(descriptor, MaxHostNewInterface(1, 2, "unload"));
    void** table = reinterpret_cast<void**>(reinterpret_cast<char*>(descriptor) + 4);
    FILE* log = fopen(argv[1], "w");
    if (!log) return 4;
    fprintf(log, "table %08lX %08lX\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(table)),
            static_cast<unsigned long>(reinterpret_cast<uintptr_t>(*table)));
    fclose(log);
    TestbedMaxLogZfreeTo(argv[1]);
    return 0;
}
