// Reads a built PE file from disk (not loaded, so nothing it imports needs
// to be present): its headers, sections, imports and exports. Tests use it to
// check what a plug-in file asks of the system and of its host.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PeImport {
    std::string library;  // as the file names it
    std::string name;     // empty for an import by ordinal
    WORD ordinal;         // the hint for a named import
};

class PeFile {
public:
    // False when the file cannot be read or is not a 32-bit PE image.
    bool Read(const std::wstring& path);

    const IMAGE_NT_HEADERS32& Headers() const;
    // The section of that name, or NULL.
    const IMAGE_SECTION_HEADER* Section(const char* name) const;
    std::vector<PeImport> Imports() const;
    std::vector<std::string> ExportNames() const;
    // Entries of the export address table, named or not.
    DWORD ExportedFunctionCount() const;
    // The address a named export points at, 0 when there is none.
    DWORD ExportRva(const std::string& name) const;
    // `size` bytes of the file at a relative virtual address; empty when they
    // do not all lie in one section's data.
    std::vector<BYTE> Bytes(DWORD rva, DWORD size) const;

private:
    // The file bytes at a relative virtual address, or NULL outside every section.
    const BYTE* At(DWORD rva) const;
    const IMAGE_EXPORT_DIRECTORY* ExportDirectory() const;
    std::string TextAt(DWORD rva) const;

    std::vector<BYTE> bytes_;
};
