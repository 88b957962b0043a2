// The help book sources: each book's project names pages that exist, every link of the
// contents, the index and the pages reaches a page and an anchor that exist, and the books of
// all languages hold the same pages and anchors, so a translation cannot fall behind unseen.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/languages/HelpPages.h"
#include "engine/settings/SettingKeys.h"
#include "support/BuildDir.h"
#include "support/WholeFile.h"

namespace fs = std::filesystem;

namespace
{
const fs::path s_helpDir =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources" / "help";

// The [OPTIONS] entries of a .hhp project by key, and its [FILES] list.
struct Project
{
    std::map<std::string, std::string> options;
    std::set<std::string> files;
};

Project ReadProject(const fs::path& path)
{
    Project project;
    std::istringstream in(ReadWholeFile(path));
    std::string line, section;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[')
            section = line;
        else if (section == "[OPTIONS]" && line.find('=') != std::string::npos)
            project.options[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        else if (section == "[FILES]")
            project.files.insert(line);
    }
    return project;
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

// Every page of one book, with the anchors it defines and the links it holds.
struct Book
{
    Project project;
    std::map<std::string, std::set<std::string>> anchors;
    std::set<std::string> links; // from the contents, the index and the pages
};

Book ReadBook(const fs::path& dir)
{
    static const std::regex anchor(R"re(<a name="([^"]+)")re");
    static const std::regex href(R"re(<a href="([^"]+)")re");
    static const std::regex local(R"re(<param name="Local" value="([^"]+)")re");

    Book book;
    book.project = ReadProject(dir / "Telvio.hhp");
    for (const auto& entry : fs::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        const std::string text = ReadWholeFile(entry.path());
        if (entry.path().extension() == ".html")
        {
            book.anchors[name] = Matches(text, anchor);
            book.links.merge(Matches(text, href));
        }
        else if (entry.path().extension() == ".hhc" || entry.path().extension() == ".hhk")
            book.links.merge(Matches(text, local));
    }
    return book;
}

std::set<std::string> Languages()
{
    std::set<std::string> languages;
    for (const auto& entry : fs::directory_iterator(s_helpDir))
        if (entry.is_directory())
            languages.insert(entry.path().filename().string());
    return languages;
}
}

TEST(HelpBookSourcesTest, EveryBookOpensAtItsContentsPageAndListsItsPages)
{
    ASSERT_TRUE(Languages().count("en")) << "the English book is the fallback of every language";
    for (const std::string& language : Languages())
    {
        SCOPED_TRACE(language);
        Book book = ReadBook(s_helpDir / language);
        auto& options = book.project.options;
        // The page a browser is sent to is the one the built-in viewer opens.
        EXPECT_EQ(options["Default topic"], kHelpStartPage);
        EXPECT_EQ(options["Contents file"], "Telvio.hhc");
        EXPECT_EQ(options["Index file"], "Telvio.hhk");
        EXPECT_FALSE(options["Title"].empty());
        EXPECT_TRUE(fs::exists(s_helpDir / language / "Telvio.hhc"));
        EXPECT_TRUE(fs::exists(s_helpDir / language / "Telvio.hhk"));

        std::set<std::string> pages;
        for (const auto& [page, anchors] : book.anchors)
            pages.insert(page);
        EXPECT_EQ(book.project.files, pages) << "[FILES] and the pages in the folder differ";
    }
}

TEST(HelpBookSourcesTest, EveryLinkReachesAPageAndAnchor)
{
    for (const std::string& language : Languages())
    {
        const Book book = ReadBook(s_helpDir / language);
        for (const std::string& link : book.links)
        {
            SCOPED_TRACE(language + ": " + link);
            const std::string page = link.substr(0, link.find('#'));
            ASSERT_TRUE(book.anchors.count(page)) << "no such page";
            if (link.find('#') != std::string::npos)
            {
                EXPECT_TRUE(book.anchors.at(page).count(link.substr(link.find('#') + 1)))
                    << "no such anchor";
            }
        }
    }
}

TEST(HelpBookSourcesTest, TranslatedBooksHoldTheSamePagesAndAnchorsAsEnglish)
{
    const Book english = ReadBook(s_helpDir / "en");
    for (const std::string& language : Languages())
    {
        SCOPED_TRACE(language);
        const Book book = ReadBook(s_helpDir / language);
        EXPECT_EQ(book.anchors, english.anchors);
    }
}

// Beside each built book lie its files unpacked, for a web browser (the page of settings keys
// with its table written in), and an index.html whose links are the book's contents in their
// order under the book's title.
TEST(HelpBookSourcesTest, BuiltPagesAreTheBooksFilesWithAnIndexOfItsContents)
{
    static const std::regex local(R"re(<param name="Local" value="([^"]+)")re");
    static const std::regex href(R"re(<a href="([^"]+)")re");
    auto inOrder = [](const std::string& text, const std::regex& pattern) {
        std::vector<std::string> found;
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            found.push_back((*it)[1]);
        return found;
    };
    for (const std::string& language : Languages())
    {
        SCOPED_TRACE(language);
        const fs::path source = s_helpDir / language;
        const fs::path pages =
            fs::path(TestBuildDir()) /
            (language == "en" ? fs::path("html") : "Lang" / fs::path(language) / "html");
        ASSERT_TRUE(fs::is_directory(pages)) << pages << ": build the help_books target first";
        for (const auto& entry : fs::directory_iterator(source))
        {
            if (entry.path().filename() == "configuration.html")
                continue;
            EXPECT_EQ(ReadWholeFile(pages / entry.path().filename()), ReadWholeFile(entry.path()))
                << entry.path().filename();
        }
        // The page of settings keys gets its table from the reader's key table: every key.
        const std::string keys = ReadWholeFile(pages / "configuration.html");
        EXPECT_EQ(keys.find("@SETTINGS@"), std::string::npos);
        for (const SettingKey& key : SettingKeys())
            EXPECT_NE(keys.find(std::string("<tr><td><tt>") + key.name + "</tt></td>"),
                      std::string::npos)
                << key.name;

        const std::string index = ReadWholeFile(pages / "index.html");
        const std::string title = ReadProject(source / "Telvio.hhp").options["Title"];
        EXPECT_NE(index.find("<title>" + title + "</title>"), std::string::npos) << index;
        EXPECT_NE(index.find("<h1>" + title + "</h1>"), std::string::npos) << index;
        const std::vector<std::string> contents =
            inOrder(ReadWholeFile(source / "Telvio.hhc"), local);
        EXPECT_FALSE(contents.empty());
        EXPECT_EQ(inOrder(index, href), contents);
    }
}
