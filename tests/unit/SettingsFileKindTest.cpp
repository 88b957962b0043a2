// What stands at the settings file's path, or at the machine-wide one, need not be a file. A
// link to /dev/zero grew the start's memory without end, a FIFO held the start forever, a huge
// file cost a minute and gigabytes: only a regular file of at most 1 MiB is read, anything else
// is reported unreadable and a save leaves it where it is.
#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "engine/settings/Settings.h"
#include "engine/settings/SettingsFile.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
void WriteWhole(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// "rt=FOUND" followed by comment lines up to size bytes.
std::string SettingsOfSize(std::size_t size)
{
    std::string contents = "rt=FOUND\n";
    while (contents.size() < size)
        contents += std::string(std::min<std::size_t>(size - contents.size(), 64) - 1, '#') + "\n";
    return contents;
}

enum class SaveOutcome
{
    NotTried,  // never saved over a real device, whatever the code does
    Refused,   // and the thing is left as it was
    Written,
};

struct KindCase
{
    const char* name;
    void (*make)(const std::string& path);  // puts the thing at path; readable ones set rt=FOUND
    bool read;                              // read as a settings file
    SaveOutcome save;                       // of Save Settings or a language choice after
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

const KindCase kKinds[] = {
    {"LinkToDevZero", [](const std::string& path) { symlink("/dev/zero", path.c_str()); }, false,
     SaveOutcome::NotTried},
    {"Fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, false,
     SaveOutcome::Refused},
    {"TwoMebibyteFile", [](const std::string& path) { WriteWhole(path, SettingsOfSize(2 << 20)); },
     false, SaveOutcome::Refused},
    {"OneMebibyteAndOneByte",
     [](const std::string& path) { WriteWhole(path, SettingsOfSize((1 << 20) + 1)); }, false,
     SaveOutcome::Refused},
    {"Folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }, false,
     SaveOutcome::Refused},
    {"LinkToFifo",
     [](const std::string& path)
     {
         mkfifo((path + ".fifo").c_str(), 0600);
         symlink((path + ".fifo").c_str(), path.c_str());
     },
     false, SaveOutcome::Refused},
    // Read, but a save would make it larger than the next start reads.
    {"OneMebibyteFile", [](const std::string& path) { WriteWhole(path, SettingsOfSize(1 << 20)); },
     true, SaveOutcome::Refused},
    {"GoodFileThroughLink",
     [](const std::string& path)
     {
         WriteWhole(path + ".target", "rt=FOUND\n");
         symlink((path + ".target").c_str(), path.c_str());
     },
     true, SaveOutcome::Written},
};

// Runs what in a child process that the alarm ends if it blocks or reads without end; its
// result is what returned, -1 when it did not return.
template <typename What>
int RunBounded(What what)
{
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(30);
        _exit(what());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The opening's state and whether rt came back as FOUND, packed into an exit status.
int Outcome(SettingsFileState state, bool found)
{
    return static_cast<int>(state) * 2 + (found ? 1 : 0);
}

// What the thing at path is, for telling whether a save touched it.
std::string Fingerprint(const std::string& path)
{
    std::ostringstream print;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return "nothing";
    print << "lstat mode " << std::oct << info.st_mode << std::dec;
    if (stat(path.c_str(), &info) == 0)
    {
        print << ", stat mode " << std::oct << info.st_mode << std::dec << ", " << info.st_size
              << " bytes, inode " << info.st_ino;
        if (S_ISREG(info.st_mode))
            print << ", contents " << std::hash<std::string>()(ReadWholeFile(path));
    }
    return print.str();
}

class SettingsFileKindTest : public ::testing::TestWithParam<KindCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_path = m_folder / "Telvio.conf";
        m_machinePath = m_folder / "machine.conf";
    }

    TempFolder m_folder;
    std::string m_path;
    std::string m_machinePath;
};

TEST_P(SettingsFileKindTest, UserFileIsReadOnlyWhenARegularFileOfAtMostOneMebibyte)
{
    const KindCase& c = GetParam();
    c.make(m_path);

    const int outcome = RunBounded(
        [&]
        {
            SettingsFileState state;
            const Settings read = ReadSettings(*OpenSettingsFile(m_path, "", state));
            return Outcome(state, read.rt == "FOUND");
        });

    ASSERT_NE(-1, outcome) << "the start blocked or read without end";
    EXPECT_EQ(c.read ? Outcome(SettingsFileState::Read, true)
                     : Outcome(SettingsFileState::Unreadable, false),
              outcome);
}

TEST_P(SettingsFileKindTest, MachineFileIsLeftOutUnlessARegularFileOfAtMostOneMebibyte)
{
    const KindCase& c = GetParam();
    c.make(m_machinePath);
    WriteWhole(m_path, "ps=USER\n");

    const int outcome = RunBounded(
        [&]
        {
            SettingsFileState state;
            const Settings read = ReadSettings(*OpenSettingsFile(m_path, m_machinePath, state));
            return read.ps == "USER" ? Outcome(state, read.rt == "FOUND") : 100;
        });

    ASSERT_NE(-1, outcome) << "the start blocked or read without end";
    EXPECT_EQ(Outcome(SettingsFileState::Read, c.read), outcome);
}

// A save after such a start must not put the defaults in the place of what the operator made.
TEST_P(SettingsFileKindTest, SaveAndLanguageChoiceLeaveWhatCouldNotBeRead)
{
    const KindCase& c = GetParam();
    if (c.save == SaveOutcome::NotTried)
        GTEST_SKIP() << "never saved over a device";
    c.make(m_path);
    const std::string before = Fingerprint(m_path);

    SettingsFileState state;
    const std::unique_ptr<wxFileConfig> store = OpenSettingsFile(m_path, "", state);
    Settings settings = ReadSettings(*store);
    settings.ps = "SAVED";
    ASSERT_TRUE(WriteSettings(*store, settings));

    const bool written = c.save == SaveOutcome::Written;
    EXPECT_EQ(written, FlushSettings(*store, m_path));
    EXPECT_EQ(written, StoreLanguage(m_path, wxLANGUAGE_SPANISH));
    if (written)
        EXPECT_NE(std::string::npos, ReadWholeFile(m_path).find("ps=SAVED")) << "not saved";
    else
        EXPECT_EQ(before, Fingerprint(m_path));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsFileKindTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info)
                         { return std::string(info.param.name); });

// The toolkit read both files itself before; a key of the machine's file still shows through
// where the user's file has none, and is not saved as the user's own.
TEST(MachineSettingsFileTest, GivesDefaultsThatAreNeverSavedAsTheUsers)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string path = folder / "Telvio.conf";
    const std::string machinePath = folder / "machine.conf";
    WriteWhole(machinePath, "ps=MACHINE\nrt=MACHINE $HOME\nnowplaying=/srv/song.txt\n"
                            "[Window]\nwidth=800\n");
    WriteWhole(path, "ps=USER\n");

    SettingsFileState state;
    std::unique_ptr<wxFileConfig> store = OpenSettingsFile(path, machinePath, state);
    Settings settings = ReadSettings(*store);
    EXPECT_EQ("USER", settings.ps);
    EXPECT_EQ("MACHINE " + wxGetHomeDir(), settings.rt);
    EXPECT_EQ("/srv/song.txt", settings.nowPlaying);
    EXPECT_EQ(800, store->Read("Window/width", 0L));

    // Save Settings writes the window's keys; the keys only a file sets stay the machine's.
    ASSERT_TRUE(WriteSettings(*store, settings) && FlushSettings(*store, path));
    const std::string saved = ReadWholeFile(path);
    EXPECT_EQ(std::string::npos, saved.find("nowplaying")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("width")) << saved;
}
}
