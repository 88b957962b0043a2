// The settings file as the operator left it: saved texts come back exactly, hand-written
// references still expand, unknown keys, NUL bytes, unreadable files and symbolic links.
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include <dirent.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/settings/Settings.h"
#include "engine/settings/SettingsFile.h"
#include "support/AsNobody.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
std::set<std::string> ListFolder(const std::string& path)
{
    std::set<std::string> names;
    if (DIR* folder = opendir(path.c_str()))
    {
        while (const dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                names.insert(entry->d_name);
        closedir(folder);
    }
    return names;
}

void WriteWhole(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// The settings as the next start reads them.
Settings ReadBack(const std::string& path, SettingsFileState* state = nullptr)
{
    SettingsFileState read;
    const Settings settings = ReadSettings(*OpenSettingsFile(path, read));
    if (state)
        *state = read;
    return settings;
}

// Opens the file, lets change alter the settings read, saves them as Save Settings does.
template <typename Change>
bool Save(const std::string& path, Change change)
{
    SettingsFileState state;
    const std::unique_ptr<wxFileConfig> store = OpenSettingsFile(path, state);
    Settings settings = ReadSettings(*store);
    change(settings);
    return WriteSettings(*store, settings) && FlushSettings(*store, path);
}

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_root = m_folder.Path();
        m_path = m_root + "/Telvio.conf";
        setenv("TELVIO_TEST_NAME", "expanded", 1);
    }

    void TearDown() override
    {
        unsetenv("TELVIO_TEST_NAME");
    }

    TempFolder m_folder;
    std::string m_root;
    std::string m_path;
};

// One text typed into one entry.
struct TextCase
{
    const char* name;
    wxString Settings::*field;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name << ": \"" << c.text << '"';
}

class SavedTextTest : public SettingsFileTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(SavedTextTest, ReadsBackExactly)
{
    const TextCase& c = GetParam();
    const wxString typed = wxString::FromUTF8(c.text);
    ASSERT_TRUE(Save(m_path, [&](Settings& settings) { settings.*c.field = typed; }));

    EXPECT_EQ(typed, ReadBack(m_path).*c.field) << "stored as:\n" << ReadWholeFile(m_path);
    // A second save of what was read changes nothing.
    const std::string first = ReadWholeFile(m_path);
    ASSERT_TRUE(Save(m_path, [](Settings&) {}));
    EXPECT_EQ(first, ReadWholeFile(m_path));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SavedTextTest,
    ::testing::Values(TextCase{"DollarName", &Settings::ps, "Rock $HOME"},
                      TextCase{"BracedName", &Settings::rt, "Now ${TELVIO_TEST_NAME} on air"},
                      TextCase{"PercentName", &Settings::staticText, "%TELVIO_TEST_NAME%"},
                      TextCase{"LonePercent", &Settings::ps, "100% HITS"},
                      TextCase{"LoneDollar", &Settings::rt, "Win $ now"},
                      TextCase{"BackslashBeforeName", &Settings::comPort, "C:\\Music\\$USER"},
                      TextCase{"EscapedLookingName", &Settings::staticText, "\\$HOME and \\%x"},
                      TextCase{"DoubleBackslash", &Settings::rt, "a\\\\b\\\\$HOME"},
                      TextCase{"TrailingBackslash", &Settings::comPort, "/dev/ttyS0\\"},
                      TextCase{"QuotesAndSpaces", &Settings::staticText, "  \"Radio\" # 1  "}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, HandWrittenReferencesStillExpandAndSurviveASave)
{
    WriteWhole(m_path, "ps=Rock $TELVIO_TEST_NAME\n"
                       "nowplaying=${TELVIO_TEST_NAME}/CurrentSong.txt\n");
    const Settings before = ReadBack(m_path);
    EXPECT_EQ("Rock expanded", before.ps);
    EXPECT_EQ("expanded/CurrentSong.txt", before.nowPlaying);

    // The store keeps the key the program does not write as written.
    ASSERT_TRUE(Save(m_path, [](Settings& settings) { settings.rt = "changed"; }));
    EXPECT_EQ("expanded/CurrentSong.txt", ReadBack(m_path).nowPlaying);
    EXPECT_NE(std::string::npos, ReadWholeFile(m_path).find("${TELVIO_TEST_NAME}/CurrentSong.txt"));
}

// The feed format's texts are patterns: "$" ends a regular expression and "%" marks a
// placeholder, so they are read as written, never expanded.
TEST_F(SettingsFileTest, FeedFormatKeysAreReadAsWrittenAndSavedAsTheyWere)
{
    const std::string written = "titlesplit=\" / \"\n"
                                "titleorder=title-artist\n"
                                "feedformat=%t by %a ($TELVIO_TEST_NAME)\n"
                                "feedformatnoartist=%t\n"
                                "feedskip=^Jingle$\n"
                                "feedskip10=ten\n"
                                "feedskip2=${TELVIO_TEST_NAME}\n"
                                "feedskipper=not a skip key\n"
                                "rtplus=1\n";
    WriteWhole(m_path, written);

    const FeedFormat feed = ReadBack(m_path).feedFormat;
    EXPECT_EQ(feed.titleSplit, " / ");
    EXPECT_EQ(feed.titleOrder, TitleOrder::TitleArtist);
    EXPECT_EQ(feed.format, "%t by %a ($TELVIO_TEST_NAME)");
    EXPECT_EQ(feed.formatNoArtist, "%t");
    ASSERT_EQ(feed.skip.size(), 3u);
    EXPECT_EQ(feed.skip[0].key, "feedskip");
    EXPECT_EQ(feed.skip[0].expression, "^Jingle$");
    EXPECT_EQ(feed.skip[1].key, "feedskip2");
    EXPECT_EQ(feed.skip[1].expression, "${TELVIO_TEST_NAME}");
    EXPECT_EQ(feed.skip[2].key, "feedskip10");
    EXPECT_TRUE(feed.rtPlus);

    // Reading them literally leaves the other texts expanding.
    WriteWhole(m_path, written + "ps=$TELVIO_TEST_NAME\n");
    EXPECT_EQ(ReadBack(m_path).ps, "expanded");

    ASSERT_TRUE(Save(m_path, [](Settings& settings) {
        settings.ps = "NEW";
        settings.feedFormat = FeedFormat{};
    }));
    const std::string saved = ReadWholeFile(m_path);
    for (const char* line : {"titlesplit=\" / \"\n", "titleorder=title-artist\n",
                             "feedformat=%t by %a ($TELVIO_TEST_NAME)\n", "feedformatnoartist=%t\n",
                             "feedskip=^Jingle$\n", "feedskip10=ten\n",
                             "feedskip2=${TELVIO_TEST_NAME}\n", "rtplus=1\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
}

TEST_F(SettingsFileTest, AbsentFeedFormatKeysKeepTheirDefaultsAndStayAbsent)
{
    WriteWhole(m_path, "ps=OLD\ntitleorder=backwards\n");
    const FeedFormat feed = ReadBack(m_path).feedFormat;
    EXPECT_EQ(feed.titleSplit, " - ");
    EXPECT_EQ(feed.titleOrder, TitleOrder::ArtistTitle);
    EXPECT_EQ(feed.format, "%s");
    EXPECT_EQ(feed.formatNoArtist, "%s");
    EXPECT_TRUE(feed.skip.empty());
    EXPECT_FALSE(feed.rtPlus);

    ASSERT_TRUE(Save(m_path, [](Settings& settings) { settings.feedFormat.rtPlus = true; }));
    const std::string saved = ReadWholeFile(m_path);
    EXPECT_NE(saved.find("titleorder=backwards\n"), std::string::npos) << saved;
    for (const char* key : {"titlesplit", "feedformat", "feedskip", "rtplus"})
        EXPECT_EQ(saved.find(key), std::string::npos) << key << " in\n" << saved;
}

TEST_F(SettingsFileTest, KeysTheProgramDoesNotKnowSurviveASave)
{
    WriteWhole(m_path, "ps=OLD\nfutureKey=kept value\n[Window]\nwidth=640\n");
    ASSERT_TRUE(Save(m_path, [](Settings& settings) { settings.ps = "NEW"; }));

    SettingsFileState state;
    const std::unique_ptr<wxFileConfig> store = OpenSettingsFile(m_path, state);
    EXPECT_EQ("NEW", ReadSettings(*store).ps);
    EXPECT_EQ("kept value", store->Read("futureKey", "lost"));
    EXPECT_EQ(640, store->Read("Window/width", 0L));
}

// A NUL byte used to end its line's text where it stood; the lines after it must stay lines.
TEST_F(SettingsFileTest, NulByteCostsNoLine)
{
    std::string contents = "ps=abc\nrt=x";
    contents += '\0';
    contents += "y\nstaticText=zzz\ncomPort=/dev/ttyS1\nsplit=0\n";
    WriteWhole(m_path, contents);

    SettingsFileState state;
    const Settings read = ReadBack(m_path, &state);
    EXPECT_EQ(SettingsFileState::Read, state);
    EXPECT_EQ("abc", read.ps);
    EXPECT_EQ("xy", read.rt);
    EXPECT_EQ("zzz", read.staticText);
    EXPECT_EQ("/dev/ttyS1", read.comPort);
    EXPECT_FALSE(read.split);

    ASSERT_TRUE(Save(m_path, [](Settings&) {}));
    const Settings saved = ReadBack(m_path);
    EXPECT_EQ(std::string::npos, ReadWholeFile(m_path).find('\0'));
    EXPECT_EQ("xy", saved.rt);
    EXPECT_EQ("zzz", saved.staticText);
    EXPECT_EQ("/dev/ttyS1", saved.comPort);
    EXPECT_FALSE(saved.split);
}

TEST_F(SettingsFileTest, TellsAMissingFileFromOneThatCannotBeRead)
{
    SettingsFileState state;
    OpenSettingsFile(m_path, state);
    EXPECT_EQ(SettingsFileState::Missing, state);

    // Root reads any file, whatever its mode: a folder in the file's place cannot be read.
    ASSERT_EQ(0, mkdir(m_path.c_str(), 0700));
    OpenSettingsFile(m_path, state);
    EXPECT_EQ(SettingsFileState::Unreadable, state);

    ASSERT_EQ(0, rmdir(m_path.c_str()));
    WriteWhole(m_path, "ps=A\n");
    OpenSettingsFile(m_path, state);
    EXPECT_EQ(SettingsFileState::Read, state);
}

// Tests run as root, who reads every file: the owner of a mode 000 file is played by "nobody",
// in a child process whose exit status says which check failed.
TEST_F(SettingsFileTest, UnreadableFileIsReportedAndNeverSavedUnreadable)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(0, chown(m_root.c_str(), kNobody, kNobody));
    WriteWhole(m_path, "ps=OPERATOR\n");
    ASSERT_EQ(0, chown(m_path.c_str(), kNobody, kNobody));
    ASSERT_EQ(0, chmod(m_path.c_str(), 0));

    const int status = RunAsNobody([this] {
        SettingsFileState state;
        std::unique_ptr<wxFileConfig> store = OpenSettingsFile(m_path, state);
        if (state != SettingsFileState::Unreadable)
            return 11;
        Settings settings = ReadSettings(*store);
        settings.ps = "SAVED";
        if (!WriteSettings(*store, settings) || !FlushSettings(*store, m_path))
            return 12;
        struct stat info;
        if (stat(m_path.c_str(), &info) != 0 || (info.st_mode & 0600) != 0600)
            return 13;
        if (ReadBack(m_path, &state).ps != "SAVED" || state != SettingsFileState::Read)
            return 14;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status))
        << "10: could not become nobody, 11: the unreadable file was not reported, 12: save "
           "failed, 13: saved file not readable and writable by its owner, 14: not read back";
}

TEST_F(SettingsFileTest, SymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    const std::string dotfiles = m_root + "/dotfiles";
    const std::string target = dotfiles + "/Telvio.conf";
    ASSERT_EQ(0, mkdir(dotfiles.c_str(), 0700));
    WriteWhole(target, "ps=OLD\nfutureKey=1\n");
    ASSERT_EQ(0, chmod(target.c_str(), 0640));
    ASSERT_EQ(0, symlink("dotfiles/Telvio.conf", m_path.c_str()));

    ASSERT_TRUE(Save(m_path, [](Settings& settings) { settings.ps = "NEW"; }));

    struct stat info;
    ASSERT_EQ(0, lstat(m_path.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(0, stat(target.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ("NEW", ReadBack(target).ps);
    EXPECT_NE(std::string::npos, ReadWholeFile(target).find("futureKey=1"));
    // No temporary file left beside the link or the target.
    EXPECT_EQ((std::set<std::string>{"Telvio.conf", "dotfiles"}), ListFolder(m_root));
    EXPECT_EQ(std::set<std::string>{"Telvio.conf"}, ListFolder(dotfiles));
}
}
