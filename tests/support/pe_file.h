// Reads a built 32-bit PE file from disk (not loaded, so nothing it imports
// needs to be present): its headers, sections, imports and exports. Every
// read is checked against the file's bounds, so a damaged file reads as
// missing entries, never past its end. Tests use it to check what a plug-in
// file asks of the system and of its host.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PeImport {
    std::string library;  // as the file names it
    std::string name;     // "#<ordinal>" for an import by number
};

class PeFile {
public:
    // False when the file cannot be read or is not a 32-bit x86 PE image.
    bool Read(const std::string& path);
    bool Read(const std::wstring& path);

    const IMAGE_NT_HEADERS32& Headers() const;
    // The section of that name, or NULL.
    const IMAGE_SECTION_HEADER* Section(const char* name) const;
    std::vector<PeImport> Imports() const;
    // A delay-load import table is present (its names are not read).
    bool HasDelayImports() const;
    std::vector<std::string> ExportNames() const;
    // Entries of the export address table, named or not.
    DWORD ExportedFunctionCount() const;
    // The address a named export points at, 0 when there is none.
    DWORD ExportRva(const std::string& name) const;
    // `size` bytes of the file at a relative virtual address; empty when they
    // are not all in the file.
    std::vector<BYTE> Bytes(DWORD rva, DWORD size) const;

private:
    bool Parse();
    // The object of type T at a relative virtual address, or NULL when it is
    // not wholly inside the file.
    template <class T>
    const T* At(DWORD rva) const;
    std::string TextAt(DWORD rva) const;
    const IMAGE_EXPORT_DIRECTORY* ExportDirectory() const;
    size_t Offset(DWORD rva) const;  // SIZE_MAX when no part of the file holds it

    std::vector<BYTE> bytes_;
    std::vector<IMAGE_SECTION_HEADER> sections_;
};
