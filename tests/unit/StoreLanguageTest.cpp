// Choosing a language (or a character set) adds or changes its key in the settings file as it
// is on disk, and nothing else. It used to save the program's store, which after a start that
// could not read the file held nothing: the file was replaced by one holding only "lang".
#include <fstream>
#include <sstream>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/intl.h>

#include "engine/settings/Settings.h"
#include "engine/settings/SettingsFile.h"
#include "support/AsNobody.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
void WriteWhole(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

class StoreLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_path = m_folder / "Telvio.conf";
    }

    TempFolder m_folder;
    std::string m_path;
};

TEST_F(StoreLanguageTest, KeepsEveryOtherLineAndAddsOrChangesLang)
{
    const std::string lines[] = {"ps=OPERATOR",        "rt=Now on $STATION_NAME",
                                 "comPort=/dev/ttyUSB0", "# the studio encoder",
                                 "futureKey=kept",     "[Window]",
                                 "width=640"};
    std::string contents;
    for (const std::string& line : lines)
        contents += line + "\n";
    WriteWhole(m_path, contents);

    ASSERT_TRUE(StoreLanguage(m_path, wxLANGUAGE_SPANISH));
    ASSERT_TRUE(StoreLanguage(m_path, wxLANGUAGE_ENGLISH));

    const std::string stored = ReadWholeFile(m_path);
    std::istringstream read(stored);
    std::string line;
    int langLines = 0;
    std::size_t next = 0;
    while (std::getline(read, line))
    {
        if (line.rfind("lang=", 0) == 0)
            ++langLines;
        else if (next < std::size(lines) && line == lines[next])
            ++next;
    }
    EXPECT_EQ(std::size(lines), next) << "a line was lost or moved:\n" << stored;
    EXPECT_EQ(1, langLines) << stored;
    SettingsFileState state;
    EXPECT_EQ(wxLANGUAGE_ENGLISH, ReadSettings(*OpenSettingsFile(m_path, "", state)).language);
}

// A file the program creates is a new installation's: it holds the RDS table beside the key
// stored, so that the next start does not fall back to the older files' latin1.
TEST_F(StoreLanguageTest, MissingFileAndFolderAreCreatedHoldingTheKeyAndTheNewCharset)
{
    const std::string langPath = m_folder / "lang/Telvio.conf";
    ASSERT_TRUE(StoreLanguage(langPath, wxLANGUAGE_SPANISH));
    EXPECT_EQ("charset=rds\nlang=" + std::to_string(wxLANGUAGE_SPANISH) + "\n",
              ReadWholeFile(langPath));

    const std::string charsetPath = m_folder / "charset/Telvio.conf";
    ASSERT_TRUE(StoreCharset(charsetPath, TextCharset::Latin1));
    EXPECT_EQ("charset=latin1\n", ReadWholeFile(charsetPath));
}

TEST_F(StoreLanguageTest, CharsetIsAddedToAFileWithoutItAndChangedInPlace)
{
    WriteWhole(m_path, "ps=OPERATOR\n# the studio encoder\nprotocol=1\n");
    ASSERT_TRUE(StoreCharset(m_path, TextCharset::Rds));
    EXPECT_EQ("ps=OPERATOR\n# the studio encoder\nprotocol=1\ncharset=rds\n", ReadWholeFile(m_path));
    ASSERT_TRUE(StoreCharset(m_path, TextCharset::Latin1));
    EXPECT_EQ("ps=OPERATOR\n# the studio encoder\nprotocol=1\ncharset=latin1\n",
              ReadWholeFile(m_path));
}

// What a first start reads: the RDS table where neither the user's store nor the machine-wide
// file says otherwise; a file without the key (an older installation) is not a first start.
TEST_F(StoreLanguageTest, NewInstallationDefaultsLeaveAnyCharsetAlreadyThere)
{
    struct Case
    {
        const char* machineFile;
        TextCharset expected;
    };
    const Case cases[] = {
        {"", TextCharset::Rds},
        {"ps=HOUSE\n", TextCharset::Rds},
        {"charset=latin1\n", TextCharset::Latin1},
    };
    const std::string machine = m_folder / "machine.conf";
    for (const Case& c : cases)
    {
        WriteWhole(machine, c.machineFile);
        SettingsFileState state;
        const std::unique_ptr<wxFileConfig> store = OpenSettingsFile(m_path, machine, state);
        ASSERT_EQ(SettingsFileState::Missing, state);
        SetNewInstallationDefaults(*store);
        EXPECT_EQ(c.expected, ReadSettings(*store).charset) << c.machineFile;
    }

    WriteWhole(m_path, "charset=latin1\n");
    SettingsFileState state;
    const std::unique_ptr<wxFileConfig> store = OpenSettingsFile(m_path, "", state);
    SetNewInstallationDefaults(*store);
    EXPECT_EQ(TextCharset::Latin1, ReadSettings(*store).charset);
}

// The fault as found: a file of mode 000 that belongs to another user, in a folder the user
// may write. Root reads any file, so the user is played by "nobody" in a child process whose
// exit status says which check failed.
TEST_F(StoreLanguageTest, FileTheUserCannotReadIsLeftUntouched)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(0, chown(m_folder.Path().c_str(), kNobody, kNobody));
    const std::string contents = "ps=OPERATOR\ncomPort=/dev/ttyS1\n";
    WriteWhole(m_path, contents);
    ASSERT_EQ(0, chmod(m_path.c_str(), 0));

    const int status = RunAsNobody([this] {
        if (access(m_path.c_str(), R_OK) == 0)
            return 11;
        return StoreLanguage(m_path, wxLANGUAGE_SPANISH) ? 12 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status))
        << "10: could not become nobody, 11: nobody can read the file, 12: stored anyway";
    EXPECT_EQ(contents, ReadWholeFile(m_path));
    struct stat info;
    ASSERT_EQ(0, stat(m_path.c_str(), &info));
    EXPECT_EQ(0u, info.st_mode & 07777);
    EXPECT_EQ(0u, info.st_uid);
}
}
