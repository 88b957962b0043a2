#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the C library looks up a locale by name: the compiled locales (the archive and the
// folders beside it), the alias file, and LOCPATH, which replaces them all when set.
struct LocaleStore
{
    std::string folder = "/usr/lib/locale";
    std::string aliasFile = "/usr/share/locale/locale.alias";
    std::optional<std::string> localePath;

    // The store the C library of this process uses.
    static LocaleStore OfThisSystem();
};

// True when a locale name is one of the names for a language code: "en", "en_GB", "en.utf8",
// "en_US.UTF-8@euro"; not "eng" or "ent_XX".
bool NamesLocaleOf(const std::string& name, const std::string& languageCode);

// The locale names held in a locale archive; an empty list when there is no archive, nothing
// when the file is there but is not an archive this reader knows.
std::optional<std::vector<std::string>> ReadLocaleArchiveNames(const std::string& path);

// False only when the store certainly holds no locale for the language code, so that asking the
// C library for any of its names would fail: then nobody needs to try the hundreds of region
// and character-set spellings one by one. True whenever in doubt (LOCPATH set, an archive that
// cannot be read, an alias that names the language).
bool MayHaveLocaleOf(const std::string& languageCode, const LocaleStore& store);
