/*
 * Reads a 32-bit x86 PE file from disk as bytes and parses its headers and import table without
 * loading it. FileBytes reads the whole file. Image hands out typed pointers only when the whole
 * object lies inside those bytes, and after SetSections it maps relative virtual addresses to file
 * offsets. ReadPeFile checks the DOS and NT headers, records the sections, copies the optional
 * header and notes a delay-import table. ReadImports then walks the import descriptors and their
 * thunk arrays, appending one PeImport per entry. Each failure goes through Fail, which stores a
 * reason and returns false.
 */
#include "pe_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool Fail(std::string* why, const std::string& text)
{
    *why = text;
    return false;
}

// An unopenable file gives an empty vector, which ReadPeFile then reports as having no MZ header.
// A read error just ends the loop with the bytes read so far.
std::vector<BYTE> FileBytes(const std::string& path)
{
    std::vector<BYTE> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    BYTE block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof(block), file)) > 0) bytes.insert(bytes.end(), block, block + got);
    fclose(file);
    return bytes;
}

// The file's bytes, read only inside their bounds, and its sections, which
// turn a relative virtual address into a file offset.
class Image {
public:
    explicit Image(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    template <class T>
    const T* At(size_t offset) const
    {
        // The order of the tests avoids overflow: offset <= size first, then the room left. With
        // 100 bytes and a 64-byte T, offset 36 works and 37 gives nullptr. SIZE_MAX fails the
        // first test.
        return offset <= bytes_.size() && bytes_.size() - offset >= sizeof(T)
                   ? reinterpret_cast<const T*>(bytes_.data() + offset)
                   : nullptr;
    }

    // A terminated text at that offset, or nullptr.
    const char* TextAt(size_t offset) const
    {
        if (offset >= bytes_.size()) return nullptr;
        // A NUL must lie inside the buffer, so string use of the result never reads past the
        // file's end.
        const void* end = memchr(bytes_.data() + offset, 0, bytes_.size() - offset);
        return end ? reinterpret_cast<const char*>(bytes_.data() + offset) : nullptr;
    }

    void SetSections(const IMAGE_SECTION_HEADER* first, int count, DWORD headerBytes)
    {
        // The headers are copied, so first only needs to be valid during this call.
        sections_.assign(first, first + count);
        headerBytes_ = headerBytes;
    }

    // The file offset of a relative virtual address; SIZE_MAX when no
    // section holds it in the file.
    size_t Offset(DWORD rva) const
    {
        // Header bytes sit at the same place in the file and in the image. Example: with
        // VirtualAddress 0x1000, SizeOfRawData 0x200 and PointerToRawData 0x400, rva 0x1010 maps
        // to 0x410 and rva 0x1200 misses. Only raw data counts.
        if (rva < headerBytes_) return rva;
        for (const IMAGE_SECTION_HEADER& s : sections_)
            if (rva >= s.VirtualAddress && rva - s.VirtualAddress < s.SizeOfRawData)
                return static_cast<size_t>(s.PointerToRawData) + (rva - s.VirtualAddress);
        return SIZE_MAX;
    }

    template <class T>
    const T* AtRva(DWORD rva) const
    {
        return At<T>(Offset(rva));
    }
    const char* TextAtRva(DWORD rva) const { return TextAt(Offset(rva)); }

private:
    std::vector<BYTE> bytes_;
    std::vector<IMAGE_SECTION_HEADER> sections_;
    DWORD headerBytes_ = 0;
};

bool ReadImports(const Image& image, const IMAGE_DATA_DIRECTORY& directory, PeFile* file, std::string* why)
{
    // Descriptors are read until one has Name 0. directory.Size is not used, so each entry is
    // bounds-checked on its own.
    for (DWORD at = directory.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const IMAGE_IMPORT_DESCRIPTOR* entry = image.AtRva<IMAGE_IMPORT_DESCRIPTOR>(at);
        if (!entry) return Fail(why, "import table outside the file");
        if (entry->Name == 0) return true;
        const char* dll = image.TextAtRva(entry->Name);
        if (!dll) return Fail(why, "import DLL name outside the file");
        // The name table; a linker that wrote none left only the address table.
        DWORD thunk = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
        for (;; thunk += sizeof(IMAGE_THUNK_DATA32)) {
            const IMAGE_THUNK_DATA32* item = image.AtRva<IMAGE_THUNK_DATA32>(thunk);
            if (!item) return Fail(why, std::string("import names of ") + dll + " outside the file");
            const DWORD value = item->u1.AddressOfData;
            if (value == 0) break;
            // The high bit marks an import by ordinal, recorded as "#" plus the low 16 bits. For
            // example, 0x80000005 becomes "#5".
            if (value & IMAGE_ORDINAL_FLAG32) {
                file->imports.push_back({dll, "#" + std::to_string(IMAGE_ORDINAL32(value))});
                continue;
            }
            // Otherwise the value is the RVA of an IMAGE_IMPORT_BY_NAME, whose name follows its
            // hint field.
            const char* name = image.TextAtRva(value + offsetof(IMAGE_IMPORT_BY_NAME, Name));
            if (!name) return Fail(why, std::string("an import name of ") + dll + " outside the file");
            file->imports.push_back({dll, name});
        }
    }
}

}  // namespace

bool ReadPeFile(const std::string& path, PeFile* file, std::string* why)
{
    *file = PeFile();
    Image image(FileBytes(path));
    const IMAGE_DOS_HEADER* dos = image.At<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return Fail(why, "no MZ header");
    // A negative e_lfanew turns into a huge size_t, which At rejects.
    const size_t ntAt = static_cast<size_t>(dos->e_lfanew);
    const IMAGE_NT_HEADERS32* nt = image.At<IMAGE_NT_HEADERS32>(ntAt);
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE) return Fail(why, "no PE header");
    if (nt->FileHeader.Machine != IMAGE_FILE_MACHINE_I386 || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return Fail(why, "not a 32-bit x86 image");
    // The section table follows an optional header whose size comes from the file header, not from
    // sizeof.
    const size_t sectionsAt =
        ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader;
    const int sectionCount = nt->FileHeader.NumberOfSections;
    // Checking the last header covers the whole table, since the earlier ones lie below it.
    if (sectionCount > 0 && !image.At<IMAGE_SECTION_HEADER>(sectionsAt + (sectionCount - 1) * sizeof(IMAGE_SECTION_HEADER)))
        return Fail(why, "section table outside the file");
    image.SetSections(image.At<IMAGE_SECTION_HEADER>(sectionsAt), sectionCount, nt->OptionalHeader.SizeOfHeaders);

    file->header = nt->OptionalHeader;
    const IMAGE_DATA_DIRECTORY* directories = file->header.DataDirectory;
    const DWORD tables = file->header.NumberOfRvaAndSizes;
    // Only NumberOfRvaAndSizes directory entries are meaningful, so each index is checked against
    // it before use.
    if (tables > IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT)
        file->delayImports = directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress != 0;
    // With no import directory the file reads successfully with an empty import list.
    if (tables > IMAGE_DIRECTORY_ENTRY_IMPORT && directories[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress != 0)
        return ReadImports(image, directories[IMAGE_DIRECTORY_ENTRY_IMPORT], file, why);
    return true;
}
