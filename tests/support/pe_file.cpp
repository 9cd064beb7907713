/*
 * Loads a whole PE file into memory with one read and parses it in place. Read fills the byte
 * buffer and calls Parse, which checks the DOS and NT headers and copies the section table. Every
 * later query turns a relative virtual address into a file offset through Offset, using the header
 * area or the copied section table. At, TextAt and Bytes then refuse any object or text that would
 * run past the buffer's end. Imports and exports walk their data directories through these
 * helpers, so an entry outside the file ends the walk, is skipped or yields nothing.
 */
#include "pe_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Closes the handle on every path past the invalid-handle check. An empty vector stands for any
// failure, including a failed size query or a short read.
std::vector<BYTE> FileBytes(HANDLE file)
{
    std::vector<BYTE> bytes;
    if (file == INVALID_HANDLE_VALUE) return bytes;
    const DWORD size = GetFileSize(file, nullptr);
    DWORD read = 0;
    if (size != INVALID_FILE_SIZE) {
        bytes.resize(size);
        if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size) bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace

// Any failure to open or read leaves bytes_ empty, which Parse rejects as shorter than a DOS
// header.
bool PeFile::Read(const std::string& path)
{
    bytes_ = FileBytes(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    return Parse();
}

bool PeFile::Read(const std::wstring& path)
{
    bytes_ = FileBytes(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    return Parse();
}

bool PeFile::Parse()
{
    // Sections are cleared first so that a failed parse leaves no table from an earlier file.
    sections_.clear();
    if (bytes_.size() < sizeof(IMAGE_DOS_HEADER)) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0 ||
        bytes_.size() - sizeof(IMAGE_NT_HEADERS32) < static_cast<size_t>(dos->e_lfanew)) {
        return false;
    }
    const IMAGE_NT_HEADERS32& nt = Headers();
    // Only a 32-bit x86 image with the PE32 optional header is accepted, because Headers and every
    // later read use IMAGE_NT_HEADERS32.
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.FileHeader.Machine != IMAGE_FILE_MACHINE_I386 ||
        nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        return false;
    }
    // IMAGE_FIRST_SECTION places the table right after the optional header, using the header's own
    // SizeOfOptionalHeader, so the table's start is read from the file rather than assumed.
    const size_t first = static_cast<size_t>(reinterpret_cast<const BYTE*>(IMAGE_FIRST_SECTION(&nt)) -
                                             bytes_.data());
    const size_t count = nt.FileHeader.NumberOfSections;
    // Dividing the space left by the header size, instead of multiplying the count by it, keeps
    // the check free of overflow. For example, 400 bytes left hold ten 40-byte headers, so a count
    // of 11 fails.
    if (first > bytes_.size() || (bytes_.size() - first) / sizeof(IMAGE_SECTION_HEADER) < count) {
        return false;
    }
    const auto* section = reinterpret_cast<const IMAGE_SECTION_HEADER*>(bytes_.data() + first);
    sections_.assign(section, section + count);
    return true;
}

// Reads e_lfanew on each call; the result is meaningful only after Parse has returned true.
const IMAGE_NT_HEADERS32& PeFile::Headers() const
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
    return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes_.data() + dos->e_lfanew);
}

const IMAGE_SECTION_HEADER* PeFile::Section(const char* name) const
{
    for (const IMAGE_SECTION_HEADER& section : sections_) {
        // Section names fill 8 bytes with no terminator when all 8 are used, so the comparison
        // stops at 8; a longer query name matches on its first 8 characters.
        if (strncmp(reinterpret_cast<const char*>(section.Name), name, IMAGE_SIZEOF_SHORT_NAME) == 0) {
            return &section;
        }
    }
    return nullptr;
}

size_t PeFile::Offset(DWORD rva) const
{
    // Header bytes sit at the same offset in the file as in the image, so an address below
    // SizeOfHeaders maps to itself.
    if (rva < Headers().OptionalHeader.SizeOfHeaders) return rva;
    for (const IMAGE_SECTION_HEADER& section : sections_) {
        // Only raw data counts here, so an address in a section's zero-filled tail past
        // SizeOfRawData has no file bytes and falls through. For example, a section at 0x2000 with
        // raw data at 0x600 maps 0x2010 to 0x610.
        if (rva >= section.VirtualAddress && rva - section.VirtualAddress < section.SizeOfRawData) {
            return section.PointerToRawData + (rva - section.VirtualAddress);
        }
    }
    return SIZE_MAX;
}

template <class T>
const T* PeFile::At(DWORD rva) const
{
    const size_t offset = Offset(rva);
    // SIZE_MAX from Offset fails the first test, so an unmapped address yields NULL, as does an
    // object cut off by the end of the file.
    return offset <= bytes_.size() && bytes_.size() - offset >= sizeof(T)
               ? reinterpret_cast<const T*>(bytes_.data() + offset)
               : nullptr;
}

std::string PeFile::TextAt(DWORD rva) const
{
    const size_t offset = Offset(rva);
    if (offset >= bytes_.size()) return std::string();
    // The text must end with a zero byte inside the file; otherwise the result is an empty string.
    const void* end = memchr(bytes_.data() + offset, 0, bytes_.size() - offset);
    if (!end) return std::string();
    return std::string(reinterpret_cast<const char*>(bytes_.data() + offset),
                       static_cast<const char*>(end));
}

std::vector<PeImport> PeFile::Imports() const
{
    std::vector<PeImport> imports;
    const IMAGE_DATA_DIRECTORY& entry =
        Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!entry.VirtualAddress) return imports;
    // The descriptor array ends at the first entry whose Name is zero, or at a descriptor that
    // lies outside the file.
    for (DWORD at = entry.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(at);
        if (!descriptor || !descriptor->Name) break;
        const std::string library = TextAt(descriptor->Name);
        // When there is no lookup table (OriginalFirstThunk is zero), the entries are read from
        // the address table instead.
        DWORD thunk = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk
                                                     : descriptor->FirstThunk;
        for (;; thunk += sizeof(DWORD)) {
            const DWORD* word = At<DWORD>(thunk);
            if (!word || !*word) break;
            // The top bit marks an import by number, which is held in the low 16 bits: 0x80000005
            // becomes "#5".
            if (*word & IMAGE_ORDINAL_FLAG32) {
                imports.push_back({library, "#" + std::to_string(*word & 0xFFFF)});
            } else {
                imports.push_back({library, TextAt(*word + 2)});  // past the hint
            }
        }
    }
    return imports;
}

bool PeFile::HasDelayImports() const
{
    return Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress != 0;
}

const IMAGE_EXPORT_DIRECTORY* PeFile::ExportDirectory() const
{
    const IMAGE_DATA_DIRECTORY& entry =
        Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A zero address means there is no export table; a table address that leads outside the file
    // also gives NULL.
    return entry.VirtualAddress ? At<IMAGE_EXPORT_DIRECTORY>(entry.VirtualAddress) : nullptr;
}

std::vector<std::string> PeFile::ExportNames() const
{
    std::vector<std::string> names;
    const IMAGE_EXPORT_DIRECTORY* directory = ExportDirectory();
    if (!directory) return names;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        // AddressOfNames is an array of 4-byte addresses. An entry outside the file is skipped,
        // and the rest of the list is still read.
        const DWORD* rva = At<DWORD>(directory->AddressOfNames + i * 4);
        if (rva) names.push_back(TextAt(*rva));
    }
    return names;
}

DWORD PeFile::ExportedFunctionCount() const
{
    const IMAGE_EXPORT_DIRECTORY* directory = ExportDirectory();
    return directory ? directory->NumberOfFunctions : 0;
}

DWORD PeFile::ExportRva(const std::string& name) const
{
    const IMAGE_EXPORT_DIRECTORY* directory = ExportDirectory();
    if (!directory) return 0;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        const DWORD* nameRva = At<DWORD>(directory->AddressOfNames + i * 4);
        if (!nameRva || TextAt(*nameRva) != name) continue;
        // The name's index selects a 2-byte entry in the ordinal array, which in turn indexes the
        // function array. If name 2 has ordinal entry 4, the result is the fifth function entry.
        const WORD* ordinal = At<WORD>(directory->AddressOfNameOrdinals + i * 2);
        const DWORD* function = ordinal ? At<DWORD>(directory->AddressOfFunctions + *ordinal * 4)
                                        : nullptr;
        // 0 also serves as the not-found result, so a missing ordinal or function entry reads the
        // same as a missing name.
        return function ? *function : 0;
    }
    return 0;
}

std::vector<BYTE> PeFile::Bytes(DWORD rva, DWORD size) const
{
    const size_t offset = Offset(rva);
    if (offset > bytes_.size() || bytes_.size() - offset < size) return {};
    return std::vector<BYTE>(bytes_.begin() + offset, bytes_.begin() + offset + size);
}
