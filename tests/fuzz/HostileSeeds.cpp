// Writes the fuzz run's hostile seed catalogs into the folder given: each one a way a catalog
// crashed, or could crash, the toolkit's loader.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/CatalogBytes.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string oneNul(1, '\0');
    const std::string spanish = BuildCatalog(CatalogHeader("nplurals=2; plural=(n != 1);"));
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"nested", BuildCatalog(CatalogHeader(NestedPluralForms(2000)))},
        {"one-nul-header-id",
         BuildCatalogOf({{oneNul, CatalogHeader(NestedPluralForms(2000))}, {"Save", "Guardar"}})},
        {"translation-table-far-outside",
         WithWord(BuildCatalogOf({{oneNul, CatalogHeader("nplurals=1;")}, {"Save", "Guardar"}}),
                  kCatalogTranslationsWord, 0x8000002c)},
        {"string-end-wraps", WithWord(WithWord(spanish, 36, 0x20), 40, 0xfffffff0)},
        {"count-beyond-tables", WithWord(spanish, kCatalogCountWord, 0x7fffffff)},
        {"overlong-number",
         BuildCatalog(CatalogHeader("nplurals=2; plural=2147483648 % 4294967295;"))},
        {"operator-chain",
         BuildCatalog(CatalogHeader("nplurals=3; plural=n==1 ? 0 : n==2 || n==3 && n%10<=4 ? 1 "
                                    ": (n%100>=11) ? 2 : 0;"))},
        {"no-header", BuildCatalogOf({{"Save", "Guardar"}, {"Open", "Abrir"}})},
        {"plural-entries",
         BuildCatalogOf({{"", CatalogHeader("nplurals=3; plural=n==1 ? 0 : n%10>=2 ? 1 : 2;")},
                         {std::string("file\0files", 10), std::string("archivo\0archivos\0x", 18)},
                         {"Save", "Guardar"}})},
    };
    for (const auto& [name, bytes] : seeds)
        if (!(std::ofstream(std::string(argv[1]) + "/" + name + ".mo", std::ios::binary)
              << bytes))
        {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    return 0;
}
