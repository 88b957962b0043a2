// The language a start chooses: a stored choice, else the system's language when a pack is
// installed for it, else English (no choice).
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dynarray.h>
#include <wx/language.h>

#include "engine/languages/StartLanguage.h"

namespace
{
wxArrayInt Packs(const std::vector<int>& languages)
{
    wxArrayInt packs;
    for (const int language : languages)
        packs.Add(language);
    return packs;
}

TEST(StartLanguageTest, StoredChoiceElseTheSystemsLanguageWithAPack)
{
    // As the Language menu lists them: the packs found, then English.
    const std::vector<int> spanishPack{wxLANGUAGE_SPANISH, wxLANGUAGE_ENGLISH};
    const std::vector<int> mexicanAndSpanishPacks{wxLANGUAGE_SPANISH, wxLANGUAGE_SPANISH_MEXICAN,
                                                  wxLANGUAGE_ENGLISH};
    const struct
    {
        const char* what;
        std::optional<long> stored;
        LanguageEnvironment environment;  // LC_ALL, LC_MESSAGES, LANG
        std::vector<int> installed;
        std::optional<long> chosen;
    } cases[] = {
        {"nothing set", std::nullopt, {"", "", ""}, spanishPack, std::nullopt},
        {"es", std::nullopt, {"", "", "es_ES.UTF-8"}, spanishPack, long{wxLANGUAGE_SPANISH}},
        {"bare es", std::nullopt, {"", "", "es"}, spanishPack, long{wxLANGUAGE_SPANISH}},
        {"es with a modifier", std::nullopt, {"", "", "es_ES@euro"}, spanishPack,
         long{wxLANGUAGE_SPANISH}},
        {"es_MX takes the es pack", std::nullopt, {"", "", "es_MX.UTF-8"}, spanishPack,
         long{wxLANGUAGE_SPANISH}},
        {"es_MX takes its own pack first", std::nullopt, {"", "", "es_MX.UTF-8"},
         mexicanAndSpanishPacks, long{wxLANGUAGE_SPANISH_MEXICAN}},
        {"es_MX pack is not the es one", std::nullopt, {"", "", "es_ES.UTF-8"},
         {wxLANGUAGE_SPANISH_MEXICAN, wxLANGUAGE_ENGLISH}, std::nullopt},
        {"fr without a pack", std::nullopt, {"", "", "fr_FR.UTF-8"}, spanishPack, std::nullopt},
        {"en is no choice", std::nullopt, {"", "", "en_US.UTF-8"}, spanishPack, std::nullopt},
        {"C", std::nullopt, {"", "", "C"}, spanishPack, std::nullopt},
        {"C.UTF-8", std::nullopt, {"", "", "C.UTF-8"}, spanishPack, std::nullopt},
        {"POSIX", std::nullopt, {"", "", "POSIX"}, spanishPack, std::nullopt},
        {"no packs", std::nullopt, {"", "", "es_ES.UTF-8"}, {wxLANGUAGE_ENGLISH}, std::nullopt},
        {"LC_ALL before LANG", std::nullopt, {"C", "", "es_ES.UTF-8"}, spanishPack, std::nullopt},
        {"LC_MESSAGES before LANG", std::nullopt, {"", "es_ES.UTF-8", "C.UTF-8"}, spanishPack,
         long{wxLANGUAGE_SPANISH}},
        {"LC_ALL before LC_MESSAGES", std::nullopt, {"es_ES.UTF-8", "POSIX", ""}, spanishPack,
         long{wxLANGUAGE_SPANISH}},
        {"stored choice wins", long{wxLANGUAGE_FRENCH}, {"", "", "es_ES.UTF-8"}, spanishPack,
         long{wxLANGUAGE_FRENCH}},
        {"stored English wins", long{wxLANGUAGE_ENGLISH}, {"es_ES.UTF-8", "", ""}, spanishPack,
         long{wxLANGUAGE_ENGLISH}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.chosen, ChooseStartLanguage(c.stored, c.environment, Packs(c.installed)))
            << c.what;
}
}
