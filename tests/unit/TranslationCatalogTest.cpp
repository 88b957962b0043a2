// The Spanish catalog: accepted by msgfmt, in step with the texts of the sources, and loadable
// from the language pack that the build puts beside the executable.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "engine/languages/LanguageList.h"
#include "support/BuildDir.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace
{
const fs::path s_sourceDir = fs::path(__FILE__).parent_path().parent_path().parent_path();

bool HasProgram(const char* name)
{
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

struct PoEntry
{
    std::string msgstr;
    bool fuzzy = false;
};

std::string Unescape(const std::string& quoted)
{
    std::string text;
    for (std::size_t i = 0; i < quoted.size(); ++i)
    {
        if (quoted[i] != '\\' || i + 1 == quoted.size())
        {
            text += quoted[i];
            continue;
        }
        const char next = quoted[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return text;
}

// The active entries of a .po or .pot file by msgid, without the header; obsolete entries
// ("#~") are left out, as msgfmt leaves them out.
std::map<std::string, PoEntry> ReadCatalog(const fs::path& path)
{
    std::map<std::string, PoEntry> entries;
    std::ifstream in(path);
    std::string line, msgid, msgstr;
    std::string* field = nullptr;
    bool fuzzy = false;
    auto finish = [&] {
        if (field && !msgid.empty())
            entries[msgid] = PoEntry{msgstr, fuzzy};
        msgid.clear();
        msgstr.clear();
        field = nullptr;
        fuzzy = false;
    };
    while (std::getline(in, line))
    {
        if (line.empty())
            finish();
        else if (line.rfind("#,", 0) == 0)
            fuzzy = fuzzy || line.find("fuzzy") != std::string::npos;
        else if (line[0] == '#')
            continue;
        else if (line.rfind("msgid ", 0) == 0)
        {
            field = &msgid;
            msgid = Unescape(line.substr(7, line.size() - 8));
        }
        else if (line.rfind("msgstr ", 0) == 0)
        {
            field = &msgstr;
            msgstr = Unescape(line.substr(8, line.size() - 9));
        }
        else if (line[0] == '"' && field)
            *field += Unescape(line.substr(1, line.size() - 2));
    }
    finish();
    return entries;
}

std::set<std::string> Keys(const std::map<std::string, PoEntry>& entries)
{
    std::set<std::string> keys;
    for (const auto& [msgid, entry] : entries)
        keys.insert(msgid);
    return keys;
}

std::string Listed(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts)
        list += "\n  \"" + text + "\"";
    return list;
}

std::vector<std::string> Difference(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::vector<std::string> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    return only;
}

std::string AcceleratorPart(const std::string& text)
{
    const std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab);
}

long CountOf(const std::string& text, char c)
{
    return std::count(text.begin(), text.end(), c);
}

// One letter a line: 'x' for a line with text, '-' for an empty one.
std::string LineShape(const std::string& text)
{
    std::string shape;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        shape += end > start ? 'x' : '-';
    return shape + (start < text.size() ? 'x' : '-');
}
}

TEST(TranslationCatalogTest, SpanishCatalogPassesMsgfmtCheck)
{
    if (!HasProgram("msgfmt"))
        GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    std::string output;
    const int status = RunCommand("msgfmt --check --check-accelerators='&' -o /dev/null '" +
                               (s_sourceDir / "po/es.po").string() + "'",
                           output);
    EXPECT_EQ(status, 0) << output;
}

// A text passed to the translation function in a way xgettext cannot see (through a variable)
// is missing from a fresh extraction, and the next merge would drop its translation.
TEST(TranslationCatalogTest, TemplateMatchesTheSources)
{
    if (!HasProgram("xgettext"))
        GTEST_SKIP() << "xgettext is not installed (Debian package gettext)";
    const fs::path fresh = fs::temp_directory_path() / ("telvio-" + std::to_string(getpid()) + ".pot");
    std::string output;
    ASSERT_EQ(RunCommand("'" + (s_sourceDir / "po/update-pot.sh").string() + "' '" + fresh.string() + "'",
                  output),
              0)
        << output;
    const std::set<std::string> extracted = Keys(ReadCatalog(fresh));
    fs::remove(fresh);
    const std::set<std::string> kept = Keys(ReadCatalog(s_sourceDir / "po/messages.pot"));

    ASSERT_FALSE(extracted.empty());
    EXPECT_TRUE(Difference(extracted, kept).empty())
        << "in the sources but not in po/messages.pot (run po/update-pot.sh):"
        << Listed(Difference(extracted, kept));
    EXPECT_TRUE(Difference(kept, extracted).empty())
        << "in po/messages.pot but not extracted from the sources:" << Listed(Difference(kept, extracted));
}

TEST(TranslationCatalogTest, SpanishCatalogTranslatesEveryTemplateText)
{
    const auto templateTexts = Keys(ReadCatalog(s_sourceDir / "po/messages.pot"));
    const auto spanish = ReadCatalog(s_sourceDir / "po/es.po");
    ASSERT_FALSE(templateTexts.empty());

    EXPECT_TRUE(Difference(templateTexts, Keys(spanish)).empty())
        << "not in po/es.po:" << Listed(Difference(templateTexts, Keys(spanish)));
    EXPECT_TRUE(Difference(Keys(spanish), templateTexts).empty())
        << "stale in po/es.po:" << Listed(Difference(Keys(spanish), templateTexts));
    for (const auto& [msgid, entry] : spanish)
    {
        SCOPED_TRACE(msgid);
        EXPECT_FALSE(entry.msgstr.empty()) << "untranslated";
        EXPECT_FALSE(entry.fuzzy) << "marked fuzzy";
    }
}

// The menu code and the status bar build on the shape of these texts: an accelerator after a
// tab, one "&" mark, a trailing space before the time, line breaks in message boxes.
TEST(TranslationCatalogTest, SpanishTextsKeepTheShapeOfTheOriginals)
{
    for (const auto& [msgid, entry] : ReadCatalog(s_sourceDir / "po/es.po"))
    {
        SCOPED_TRACE(msgid);
        const std::string& msgstr = entry.msgstr;
        if (msgstr.empty())
            continue; // reported as untranslated above
        EXPECT_EQ(AcceleratorPart(msgstr), AcceleratorPart(msgid));
        EXPECT_EQ(CountOf(msgstr, '&'), CountOf(msgid, '&'));
        EXPECT_EQ(LineShape(msgstr), LineShape(msgid));
        EXPECT_EQ(msgstr.back() == ' ', msgid.back() == ' ') << "trailing space differs";
    }
}

// The pack folder must carry the toolkit's canonical name of the language, or neither the
// Language menu nor the locale finds it.
TEST(TranslationCatalogTest, BuiltSpanishPackIsListedAndTranslates)
{
    wxInitializer initializer;
    ASSERT_TRUE(initializer.IsOk());
    const fs::path build = fs::path(TestBuildDir());
    const wxLanguageInfo* spanish = wxLocale::GetLanguageInfo(wxLANGUAGE_SPANISH);
    ASSERT_NE(spanish, nullptr);
    ASSERT_TRUE(fs::exists(build / "Lang" / spanish->CanonicalName.ToStdString() / "messages.mo"))
        << "build the translations target first";

    wxArrayString names;
    wxArrayInt ids;
    ListLanguages(build.string(), names, ids);
    EXPECT_NE(ids.Index(wxLANGUAGE_SPANISH), wxNOT_FOUND) << "Spanish not listed";

    wxFileTranslationsLoader::AddCatalogLookupPathPrefix((build / "Lang").string());
    wxTranslations translations;
    translations.SetLanguage(spanish->CanonicalName);
    ASSERT_TRUE(translations.AddCatalog("messages"));
    ASSERT_TRUE(translations.AddCatalog("wxstd"));

    const struct
    {
        const char* english;
        const char* spanish;
    } cases[] = {
        {"Connect", "Conectar"},
        {"&Contents\tF1", "&Contenido\tF1"},
        {"Last Update at ", "Última actualización a las "},
        {"&Restore", "&Restaurar"},
        {"Cancel", "Cancelar"}, // from the toolkit's own catalog
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.english);
        const wxString* translated = translations.GetTranslatedString(wxString::FromUTF8(c.english));
        ASSERT_NE(translated, nullptr);
        EXPECT_EQ(translated->utf8_string(), c.spanish);
    }
}
