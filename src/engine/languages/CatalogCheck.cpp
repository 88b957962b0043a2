#include "engine/languages/CatalogCheck.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace
{
constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kHeaderBytes = 28;
constexpr uint32_t kEntryBytes = 8;

bool ReadCatalog(const wxString& path, std::string& bytes)
{
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0 || length > kMaxCatalogBytes)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return length == 0 || file.Read(&bytes[0], bytes.size()) == bytes.size();
}

// The catalog as the toolkit's loader sees it: its words in the file's byte order, and offsets
// checked in 64 bits, so that no sum of two file words can wrap around.
class CatalogBytes
{
public:
    explicit CatalogBytes(const std::string& bytes) : m_bytes(bytes), m_swapped(false) {}

    // The loader wants more than a header's worth of bytes, starting with the magic number.
    bool ReadHeader()
    {
        uint32_t magic;
        if (m_bytes.size() <= kHeaderBytes || !Word(0, magic))
            return false;
        m_swapped = magic != kMagic;
        if (m_swapped && __builtin_bswap32(magic) != kMagic)
            return false;
        return Word(8, m_count) && Word(12, m_originals) && Word(16, m_translations);
    }

    // Both tables inside the file, and each string of each entry with the NUL after it: the
    // loader reads every entry, and reads each string up to its NUL, without bounds.
    bool TablesInside() const
    {
        return TableInside(m_originals) && TableInside(m_translations);
    }

    // The loader takes entry 0 as the header when its original string starts with NUL.
    bool HeaderAtEntryZero() const
    {
        return m_count > 0 && m_bytes[StringOffset(m_originals, 0)] == '\0';
    }

    // The header as the loader searches it: a C string, up to its first NUL.
    std::string Header() const
    {
        return std::string(m_bytes.c_str() + StringOffset(m_translations, 0));
    }

private:
    bool Word(uint64_t offset, uint32_t& value) const
    {
        if (offset + 4 > m_bytes.size())
            return false;
        uint32_t word;
        std::memcpy(&word, m_bytes.data() + offset, 4);
        value = m_swapped ? __builtin_bswap32(word) : word;
        return true;
    }

    uint32_t StringOffset(uint32_t table, uint32_t index) const
    {
        uint32_t offset = 0;
        Word(uint64_t{table} + uint64_t{index} * kEntryBytes + 4, offset);
        return offset;
    }

    bool TableInside(uint32_t table) const
    {
        if (uint64_t{table} + uint64_t{m_count} * kEntryBytes > m_bytes.size())
            return false;
        for (uint32_t i = 0; i < m_count; ++i)
        {
            uint32_t length, offset;
            const uint64_t entry = uint64_t{table} + uint64_t{i} * kEntryBytes;
            if (!Word(entry, length) || !Word(entry + 4, offset))
                return false;
            const uint64_t end = uint64_t{offset} + length;
            if (end >= m_bytes.size() || m_bytes[end] != '\0')
                return false;
        }
        return true;
    }

    const std::string& m_bytes;
    bool m_swapped;
    uint32_t m_count = 0, m_originals = 0, m_translations = 0;
};

// The expression the loader hands its plural-forms parser: the header's text after
// "Plural-Forms:" up to the end of that line; none when the line has no end.
bool FindPluralForms(const std::string& header, std::string& expression)
{
    const char kField[] = "Plural-Forms:";
    const size_t start = header.find(kField);
    if (start == std::string::npos)
        return false;
    const size_t from = start + sizeof kField - 1;
    const size_t end = header.find('\n', from);
    if (end == std::string::npos)
        return false;
    expression = header.substr(from, end - from);
    return true;
}

// Each parenthesis and each ?, :, ||, && can take the parser one level deeper; the open
// parentheses plus every such operator bounds its depth from above.
bool IsPluralFormsSafe(const std::string& expression)
{
    if (expression.size() > kMaxPluralFormsChars)
        return false;
    int open = 0, deepest = 0, operators = 0;
    size_t digits = 0;
    for (size_t i = 0; i < expression.size(); ++i)
    {
        const char c = expression[i];
        digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
        if (digits > kMaxPluralFormsDigits)
            return false;
        if (c == '(' && ++open > deepest)
            deepest = open;
        else if (c == ')')
            --open;
        else if (c == '?' || c == ':')
            ++operators;
        else if ((c == '|' || c == '&') && i + 1 < expression.size() && expression[i + 1] == c)
            ++operators, ++i;
        if (deepest + operators > kMaxPluralFormsNesting)
            return false;
    }
    return true;
}

// A folder of this language: its bare name, or that name followed by a region, a character
// set or a modifier.
bool IsFolderOfLanguage(const wxString& folder, const wxString& language)
{
    wxString rest;
    return folder == language ||
           (folder.StartsWith(language, &rest) && wxString("_.@").find(rest[0]) != wxString::npos);
}

void AddCatalogsIn(const wxString& folder, wxArrayString& catalogs)
{
    wxDir dir;
    if (!wxDirExists(folder) || !dir.Open(folder))
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.mo", wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        catalogs.Add(folder + "/" + name);
}
}

bool IsCatalogSafe(const wxString& path)
{
    std::string bytes, expression;
    if (!ReadCatalog(path, bytes))
        return false;
    CatalogBytes catalog(bytes);
    if (!catalog.ReadHeader() || !catalog.TablesInside() || !catalog.HeaderAtEntryZero())
        return false;
    return !FindPluralForms(catalog.Header(), expression) || IsPluralFormsSafe(expression);
}

wxArrayString ListPackCatalogs(const wxString& dir, const wxString& canonical)
{
    wxLogNull quiet;
    const wxString language = canonical.BeforeFirst('_').BeforeFirst('.').BeforeFirst('@');
    const wxString root = dir + "/Lang";
    wxArrayString catalogs;
    wxDir lang;
    if (language.empty() || !wxDirExists(root) || !lang.Open(root))
        return catalogs;
    wxString folder;
    for (bool more = lang.GetFirst(&folder, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = lang.GetNext(&folder))
        if (IsFolderOfLanguage(folder, language))
        {
            AddCatalogsIn(root + "/" + folder, catalogs);
            AddCatalogsIn(root + "/" + folder + "/LC_MESSAGES", catalogs);
        }
    return catalogs;
}

bool IsLanguagePackSafe(const wxString& dir, const wxString& canonical)
{
    for (const wxString& catalog : ListPackCatalogs(dir, canonical))
        if (!IsCatalogSafe(catalog))
            return false;
    return true;
}
