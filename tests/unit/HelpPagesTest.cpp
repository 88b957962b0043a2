// The help pages beside a book, and the URL a browser is given for one.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/languages/HelpPages.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace
{
// What lies in the folder beside the book.
enum class PageEntry
{
    None,
    File,
    DanglingLink, // pages left out of the install (dpkg's path-exclude for /usr/share/doc)
    LinkToFile,
    Folder,
};

struct PageCase
{
    const char* name;
    PageEntry entry;
    bool found;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpStartPageTest : public ::testing::TestWithParam<PageCase>
{
};
}

TEST_P(HelpStartPageTest, FoundOnlyWhenThePageIsThere)
{
    const PageCase& c = GetParam();
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const fs::path book = fs::path(folder.Path()) / "Lang/es/Telvio.htb";
    const fs::path page = book.parent_path() / "html/contents.html";
    fs::create_directories(page.parent_path());
    std::ofstream(book) << "book";
    switch (c.entry)
    {
    case PageEntry::None:
        break;
    case PageEntry::File:
        std::ofstream(page) << "<html></html>";
        break;
    case PageEntry::DanglingLink:
        fs::create_symlink("../../../doc/html/es/contents.html", page);
        break;
    case PageEntry::LinkToFile:
        std::ofstream(fs::path(folder.Path()) / "real.html") << "<html></html>";
        fs::create_symlink("../../../real.html", page);
        break;
    case PageEntry::Folder:
        fs::create_directory(page);
        break;
    }

    const wxString found = FindHelpStartPage(book.string());
    if (c.found)
        EXPECT_EQ(found, wxString(page.string()));
    else
        EXPECT_TRUE(found.empty()) << found;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HelpStartPageTest,
    ::testing::Values(PageCase{"File", PageEntry::File, true},
                      PageCase{"LinkToFile", PageEntry::LinkToFile, true},
                      PageCase{"Missing", PageEntry::None, false},
                      PageCase{"DanglingLink", PageEntry::DanglingLink, false},
                      PageCase{"Folder", PageEntry::Folder, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalFileUrl, EscapesWhatAUrlCannotHoldAsItIs)
{
    const struct
    {
        const char* path;
        const char* url;
    } cases[] = {
        {"/usr/share/doc/telvio/html/contents.html",
         "file:///usr/share/doc/telvio/html/contents.html"},
        {"/opt/my radio/html/contents.html", "file:///opt/my%20radio/html/contents.html"},
        // Unescaped, "#" would start a fragment, "?" a query, and "%20" would read as a space.
        {"/srv/a#b?c/x%20y.html", "file:///srv/a%23b%3Fc/x%2520y.html"},
        {"/home/radio/canción/contents.html", "file:///home/radio/canci%C3%B3n/contents.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalFileUrl(wxString::FromUTF8(c.path)), c.url) << c.path;
}
