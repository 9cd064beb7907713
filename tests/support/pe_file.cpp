#include "pe_file.h"

#include <cstring>


bool PeFile::Read(const std::wstring& path)
{
    bytes_.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE) {
        bytes_.resize(size);
        DWORD read = 0;
        if (!ReadFile(file, bytes_.data(), size, &read, nullptr) || read != size) bytes_.clear();
    }
    CloseHandle(file);
    if (bytes_.size() < sizeof(IMAGE_DOS_HEADER)) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0 ||
        static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > bytes_.size()) {
        return false;
    }
    const IMAGE_NT_HEADERS32& nt = Headers();
    return nt.Signature == IMAGE_NT_SIGNATURE &&
           nt.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC;
}

const IMAGE_NT_HEADERS32& PeFile::Headers() const
{
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data());
    return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes_.data() + dos->e_lfanew);
}

const IMAGE_SECTION_HEADER* PeFile::Section(const char* name) const
{
    const IMAGE_NT_HEADERS32& nt = Headers();
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&nt);
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++section) {
        if (strncmp(reinterpret_cast<const char*>(section->Name), name, IMAGE_SIZEOF_SHORT_NAME) == 0) {
            return section;
        }
    }
    return nullptr;
}

const BYTE* PeFile::At(DWORD rva) const
{
    const IMAGE_NT_HEADERS32& nt = Headers();
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&nt);
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++section) {
        const DWORD start = section->VirtualAddress;
        if (rva < start || rva - start >= section->SizeOfRawData) continue;
        const size_t offset = section->PointerToRawData + (rva - start);
        return offset < bytes_.size() ? bytes_.data() + offset : nullptr;
    }
    return nullptr;
}

std::string PeFile::TextAt(DWORD rva) const
{
    const BYTE* text = At(rva);
    if (!text) return std::string();
    const BYTE* end = bytes_.data() + bytes_.size();
    const BYTE* stop = text;
    while (stop < end && *stop) ++stop;
    return std::string(reinterpret_cast<const char*>(text), reinterpret_cast<const char*>(stop));
}

std::vector<PeImport> PeFile::Imports() const
{
    std::vector<PeImport> imports;
    const IMAGE_DATA_DIRECTORY& entry =
        Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!entry.VirtualAddress) return imports;
    for (DWORD at = entry.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(At(at));
        if (!descriptor || !descriptor->Name) break;
        const std::string library = TextAt(descriptor->Name);
        DWORD thunk = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk
                                                     : descriptor->FirstThunk;
        for (;; thunk += sizeof(DWORD)) {
            const auto* word = reinterpret_cast<const DWORD*>(At(thunk));
            if (!word || !*word) break;
            if (*word & IMAGE_ORDINAL_FLAG32) {
                imports.push_back({library, std::string(), static_cast<WORD>(*word & 0xFFFF)});
            } else {
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(At(*word));
                imports.push_back({library, byName ? TextAt(*word + 2) : std::string(),
                                   byName ? byName->Hint : WORD(0)});
            }
        }
    }
    return imports;
}

const IMAGE_EXPORT_DIRECTORY* PeFile::ExportDirectory() const
{
    const IMAGE_DATA_DIRECTORY& entry =
        Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!entry.VirtualAddress) return nullptr;
    return reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(At(entry.VirtualAddress));
}

std::vector<std::string> PeFile::ExportNames() const
{
    std::vector<std::string> names;
    const IMAGE_EXPORT_DIRECTORY* directory = ExportDirectory();
    if (!directory) return names;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        const auto* rva = reinterpret_cast<const DWORD*>(At(directory->AddressOfNames + i * 4));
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
        const auto* nameRva = reinterpret_cast<const DWORD*>(At(directory->AddressOfNames + i * 4));
        if (!nameRva || TextAt(*nameRva) != name) continue;
        const auto* ordinal =
            reinterpret_cast<const WORD*>(At(directory->AddressOfNameOrdinals + i * 2));
        const auto* function =
            ordinal ? reinterpret_cast<const DWORD*>(At(directory->AddressOfFunctions + *ordinal * 4))
                    : nullptr;
        return function ? *function : 0;
    }
    return 0;
}

std::vector<BYTE> PeFile::Bytes(DWORD rva, DWORD size) const
{
    const BYTE* first = At(rva);
    const BYTE* last = size ? At(rva + size - 1) : first;
    if (!first || !last || last - first != static_cast<ptrdiff_t>(size ? size - 1 : 0)) return {};
    return std::vector<BYTE>(first, first + size);
}
