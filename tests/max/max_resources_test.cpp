// The plug-in file's own resources, read back from the file in their
// languages: the string table, dialog 101 and both version resources.
#include <string>
#include <vector>

#include "max_test_host.h"

namespace {

constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);

// The file mapped as data, as a resource editor would read it.
class PluginFile : public testing::Test {
protected:
    void SetUp() override
    {
        file_ = LoadLibraryExA(PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override { FreeLibrary(file_); }

    // The raw bytes of one resource in exactly that language; empty when absent.
    std::vector<BYTE> Resource(LPCSTR type, LPCSTR name, WORD language) const
    {
        HRSRC found = FindResourceExA(file_, type, name, language);
        if (!found) return {};
        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(file_, found)));
        return std::vector<BYTE>(data, data + SizeofResource(file_, found));
    }

    HMODULE file_ = nullptr;
};

// Reads a dialog template field by field.
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    short Short() { return Read<short>(); }
    BYTE Byte() { return Read<BYTE>(); }
    std::string Text()
    {
        std::string text;
        for (WORD c; (c = Word()) != 0;) text += static_cast<char>(c);
        return text;
    }
    // A name or an ordinal: "#<n>" for an ordinal, "" for none.
    std::string NameOrOrdinal()
    {
        const WORD first = Word();
        if (first == 0) return "";
        if (first == 0xFFFF) return "#" + std::to_string(Word());
        std::string text(1, static_cast<char>(first));
        return text + Text();
    }
    void AlignDword() { at_ = (at_ + 3) & ~size_t(3); }

private:
    template <class T>
    T Read()
    {
        T value{};
        if (at_ + sizeof(T) <= bytes_.size()) memcpy(&value, &bytes_[at_], sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    const std::vector<BYTE>& bytes_;
    size_t at_ = 0;
};

TEST_F(PluginFile, StringTable)
{
    // Ids 1 to 4 sit in the first block of sixteen counted strings.
    const std::vector<BYTE> block = Resource(RT_STRING, MAKEINTRESOURCEA(1), kEnglishUs);
    ASSERT_FALSE(block.empty());
    const char* const expected[16] = {"", "Quorvex Video Out", "Quorvex Video Out", "Bitmap I/O",
                                      "Quorvex Video Out"};
    TemplateReader reader(block);
    for (int id = 0; id < 16; ++id) {
        const WORD length = reader.Word();
        std::string text;
        for (WORD i = 0; i < length; ++i) text += static_cast<char>(reader.Word());
        EXPECT_EQ(text, expected[id] ? expected[id] : "") << "string " << id;
    }
}

TEST_F(PluginFile, AboutDialog)
{
    const std::vector<BYTE> bytes = Resource(RT_DIALOG, MAKEINTRESOURCEA(101), kEnglishUs);
    ASSERT_FALSE(bytes.empty());
    TemplateReader t(bytes);
    EXPECT_EQ(t.Word(), 1);        // extended template
    EXPECT_EQ(t.Word(), 0xFFFF);
    EXPECT_EQ(t.Dword(), 0u);      // help id
    EXPECT_EQ(t.Dword(), 0u);      // extended style
    EXPECT_EQ(t.Dword(), 0x90C800C0u);
    const WORD controls = t.Word();
    EXPECT_EQ(controls, 4);
    const short geometry[4] = {t.Short(), t.Short(), t.Short(), t.Short()};
    EXPECT_EQ(std::vector<short>(geometry, geometry + 4), (std::vector<short>{0, 0, 166, 54}));
    EXPECT_EQ(t.NameOrOrdinal(), "");  // no menu
    EXPECT_EQ(t.NameOrOrdinal(), "");  // the standard dialog class
    EXPECT_EQ(t.Text(), "Quorvex Video Output Plug-in");
    EXPECT_EQ(t.Word(), 8);        // points
    EXPECT_EQ(t.Word(), 0);        // weight
    EXPECT_EQ(t.Byte(), 0);        // italic
    EXPECT_EQ(t.Byte(), 0);        // character set
    EXPECT_EQ(t.Text(), "MS Sans Serif");

    struct Control {
        DWORD style;
        short x, y, cx, cy;
        DWORD id;
        std::string cls, text;
    } const expected[4] = {
        {0x50010001, 109, 36, 50, 14, IDOK, "#128", "OK"},
        {0x50020002, 36, 8, 118, 11, 0xFFFFFFFF, "#130", "Quorvex Video Output Plug-in"},
        {0x50020002, 36, 19, 118, 11, 0xFFFFFFFF, "#130", "Version 4.00"},
        {0x50000007, 7, 0, 152, 32, 0xFFFFFFFF, "#128", ""},
    };
    for (int i = 0; i < controls && i < 4; ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        const Control& c = expected[i];
        t.AlignDword();
        EXPECT_EQ(t.Dword(), 0u);  // help id
        EXPECT_EQ(t.Dword(), 0u);  // extended style
        EXPECT_EQ(t.Dword(), c.style);
        EXPECT_EQ(t.Short(), c.x);
        EXPECT_EQ(t.Short(), c.y);
        EXPECT_EQ(t.Short(), c.cx);
        EXPECT_EQ(t.Short(), c.cy);
        EXPECT_EQ(t.Dword(), c.id);
        EXPECT_EQ(t.NameOrOrdinal(), c.cls);
        EXPECT_EQ(t.NameOrOrdinal(), c.text);
        EXPECT_EQ(t.Word(), 0);  // no creation data
    }
}

// One value of a version resource, from its string block for that language.
std::string VersionValue(const std::vector<BYTE>& resource, const char* block, const char* name)
{
    std::vector<BYTE> copy(resource);  // VerQueryValue wants a writable copy
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\") + block + "\\" + name;
    if (!VerQueryValueA(copy.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        !value)
        return "<none>";
    return std::string(value, strnlen(value, length));
}

TEST_F(PluginFile, VersionResourcesInBothLanguages)
{
    struct Case {
        WORD language;
        const char* block;
    } const cases[] = {{kEnglishUs, "040904b0"}, {kJapanese, "041103a4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const std::vector<BYTE> resource = Resource(RT_VERSION, MAKEINTRESOURCEA(1), c.language);
        ASSERT_FALSE(resource.empty());
        EXPECT_EQ(VersionValue(resource, c.block, "FileDescription"),
                  "3ds max External Video Out Plug-in");
        EXPECT_EQ(VersionValue(resource, c.block, "FileVersion"), "4.52.001");
        EXPECT_EQ(VersionValue(resource, c.block, "ProductVersion"), "4.52");
        EXPECT_EQ(VersionValue(resource, c.block, "CompanyName"), "Quorvex Co., Ltd.");
    }
}

}  // namespace
