#include "languages/CatalogCheck.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace
{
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

// A 32-bit number of the file, in its own byte order; false when it lies outside.
bool ReadWord(const std::string& bytes, uint32_t offset, bool swapped, uint32_t& value)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return false;
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    value = swapped ? __builtin_bswap32(word) : word;
    return true;
}

// The translation of the empty msgid: the catalog's header; empty when there is none.
bool FindHeader(const std::string& bytes, std::string& header)
{
    const uint32_t kMagic = 0x950412de;
    uint32_t magic, count, originals, translations;
    if (!ReadWord(bytes, 0, false, magic))
        return false;
    const bool swapped = magic != kMagic;
    if (swapped && __builtin_bswap32(magic) != kMagic)
        return false;
    if (!ReadWord(bytes, 8, swapped, count) || !ReadWord(bytes, 12, swapped, originals) ||
        !ReadWord(bytes, 16, swapped, translations))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t length, offset;
        if (!ReadWord(bytes, originals + 8 * i, swapped, length))
            return false;
        if (length != 0)
            continue;
        if (!ReadWord(bytes, translations + 8 * i, swapped, length) ||
            !ReadWord(bytes, translations + 8 * i + 4, swapped, offset) ||
            offset > bytes.size() || bytes.size() - offset < length)
            return false;
        header.assign(bytes, offset, length);
        return true;
    }
    return true;
}

bool IsPluralFormsSafe(const std::string& header)
{
    const size_t start = header.find("Plural-Forms:");
    if (start == std::string::npos)
        return true;
    const size_t end = header.find('\n', start);
    const std::string line = header.substr(start, end == std::string::npos ? end : end - start);
    if (line.size() > kMaxPluralFormsChars)
        return false;
    int depth = 0;
    for (const char c : line)
    {
        if (c == '(' && ++depth > kMaxPluralFormsNesting)
            return false;
        if (c == ')')
            --depth;
    }
    return true;
}
}

bool IsCatalogSafe(const wxString& path)
{
    std::string bytes, header;
    return ReadCatalog(path, bytes) && FindHeader(bytes, header) && IsPluralFormsSafe(header);
}

bool IsLanguagePackSafe(const wxString& dir, const wxString& canonical)
{
    // The toolkit looks for "es_ES" and then "es", each directly and under LC_MESSAGES.
    wxArrayString names{1, &canonical};
    if (canonical.Find('_') != wxNOT_FOUND)
        names.Add(canonical.BeforeFirst('_'));
    for (const wxString& name : names)
        for (const char* sub : {"/", "/LC_MESSAGES/"})
            for (const char* catalog : {"messages.mo", "wxstd.mo"})
            {
                const wxString path = dir + "/Lang/" + name + sub + catalog;
                if (wxFileExists(path) && !IsCatalogSafe(path))
                    return false;
            }
    return true;
}
