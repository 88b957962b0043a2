#include "support/CatalogBytes.h"

#include <cstring>

namespace
{
void PutWord(std::string& out, uint32_t value)
{
    out.append(reinterpret_cast<const char*>(&value), 4);
}
}

std::string BuildCatalogOf(const std::vector<CatalogEntry>& entries)
{
    const uint32_t count = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * count;
    const uint32_t text = translations + 8 * count;
    std::string tables, strings;
    for (int pass = 0; pass < 2; ++pass)
        for (const CatalogEntry& entry : entries)
        {
            const std::string& s = pass == 0 ? entry.first : entry.second;
            PutWord(tables, static_cast<uint32_t>(s.size()));
            PutWord(tables, text + static_cast<uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    std::string out;
    for (const uint32_t word : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        PutWord(out, word);
    return out + tables + strings;
}

std::string BuildCatalog(const std::string& header)
{
    return BuildCatalogOf({{"", header}, {"Save", "Guardar"}});
}

std::string WithWord(std::string catalog, size_t offset, uint32_t value)
{
    std::memcpy(&catalog[offset], &value, 4);
    return catalog;
}

std::string CatalogHeader(const std::string& pluralForms)
{
    return "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + pluralForms + "\n";
}

std::string NestedPluralForms(int depth)
{
    return "nplurals=2; plural=" + std::string(depth, '(') + "n" + std::string(depth, ')') + ";";
}
