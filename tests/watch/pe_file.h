// A built 32-bit PE file read straight from disk, without loading it: its
// optional header and what its import table names. Every table is checked
// against the file's bounds, so a damaged file is reported, not read past.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PeImport {
    std::string dll;
    std::string function;  // "#<ordinal>" for an import by number
};

struct PeFile {
    IMAGE_OPTIONAL_HEADER32 header = {};
    std::vector<PeImport> imports;
    bool delayImports = false;  // a delay-load table is present (its names are not read)
};

// False, with the reason in *why, when the file is no readable 32-bit x86
// PE image.
bool ReadPeFile(const std::string& path, PeFile* file, std::string* why);
