#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/platform/HostLookup.h"
#include "support/CurrentFolder.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
const char* const kEnvNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "AIRCUE_ROOT",
                                 "AIRCUE_UNSET_VARIABLE"};

// Each test gets its own folders and environment; the real ones come back afterwards.
class HostLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : kEnvNames)
            if (const char* value = std::getenv(name))
                m_savedEnv[name] = value;

        ASSERT_TRUE(m_folder.IsOk());
        m_root = m_folder.Path();
        setenv("HOME", (m_root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (m_root + "/xdg1:" + m_root + "/xdg2").c_str(), 1);
        setenv("AIRCUE_ROOT", "/srv/aircue", 1);
        unsetenv("AIRCUE_UNSET_VARIABLE");
    }

    void TearDown() override
    {
        for (const char* name : kEnvNames)
        {
            const auto saved = m_savedEnv.find(name);
            if (saved != m_savedEnv.end())
                setenv(name, saved->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // Writes Melvank/Aircue.conf under the folder (relative to the test's root) and returns
    // the file's path.
    std::string InstallHost(const std::string& folder, const std::string& contents)
    {
        const std::string dir = m_root + "/" + folder + "/Melvank";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/Aircue.conf";
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    TempFolder m_folder;
    std::string m_root;
    std::map<std::string, std::string> m_savedEnv;
};

struct SearchCase
{
    const char* name;
    std::vector<const char*> installedIn;  // folders holding a host file, in this order
    const char* configHome;                // nullptr: unset; relative to the root when not empty
    const char* configDirs;                // nullptr: unset; ':'-separated folders under the root
    const char* expectedFolder;            // nullptr: not installed
};

void PrintTo(const SearchCase& searchCase, std::ostream* os)
{
    *os << searchCase.name;
}

class HostSearchTest : public HostLookupTest, public ::testing::WithParamInterface<SearchCase>
{
};

std::string UnderRoot(const std::string& root, const std::string& list)
{
    std::string result;
    std::istringstream parts(list);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, ':'))
    {
        result += (first ? "" : ":") + (part.empty() || part[0] != '/' ? part : root + part);
        first = false;
    }
    return result;
}

TEST_P(HostSearchTest, FirstFileFoundWins)
{
    const SearchCase& c = GetParam();
    for (const char* folder : c.installedIn)
        InstallHost(folder, std::string("WorkingDir=/from/") + folder + "\n");
    if (c.configHome)
        setenv("XDG_CONFIG_HOME", UnderRoot(m_root, c.configHome).c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (c.configDirs)
        setenv("XDG_CONFIG_DIRS", UnderRoot(m_root, c.configDirs).c_str(), 1);
    else
        unsetenv("XDG_CONFIG_DIRS");

    // A relative folder taken from the current one would find the host file there.
    const CurrentFolder inRoot(m_root);

    const HostInstallation host = LookUpHost();
    if (!c.expectedFolder)
    {
        EXPECT_EQ(FindHostConfigFile(), "");
        EXPECT_FALSE(host.IsInstalled());
        EXPECT_FALSE(host.workingDir.has_value());
        return;
    }
    EXPECT_EQ(FindHostConfigFile(), m_root + "/" + c.expectedFolder + "/Melvank/Aircue.conf");
    EXPECT_TRUE(host.IsInstalled());
    ASSERT_TRUE(host.workingDir.has_value());
    EXPECT_EQ(*host.workingDir, std::string("/from/") + c.expectedFolder);
}

// Folders are relative to the test's root; "/x" in a variable stands for <root>/x.
const SearchCase kSearchCases[] = {
    {"NowhereInstalled", {}, "/config", "/xdg1:/xdg2", nullptr},
    {"UserFolderOnly", {"config"}, "/config", "/xdg1:/xdg2", "config"},
    {"UserFolderBeforeSystemFolders", {"xdg1", "config"}, "/config", "/xdg1:/xdg2", "config"},
    {"SystemFoldersInOrder", {"xdg2", "xdg1"}, "/config", "/xdg1:/xdg2", "xdg1"},
    {"LaterSystemFolder", {"xdg2"}, "/config", "/xdg1:/xdg2", "xdg2"},
    {"EmptyEntriesSkipped", {"xdg2"}, "/config", "::/xdg2:", "xdg2"},
    {"UnsetUserFolderIsHomeConfig", {"home/.config"}, nullptr, "/xdg1", "home/.config"},
    {"EmptyUserFolderIsHomeConfig", {"home/.config"}, "", "/xdg1", "home/.config"},
    // The search runs in the test's root, where the relative folder holds a host file too.
    {"RelativeUserFolderIgnored", {"config", "home/.config"}, "config", "/xdg1", "home/.config"},
    {"RelativeSystemFolderIgnored", {"xdg1", "xdg2"}, "/config", "xdg1:/xdg2", "xdg2"},
    {"HomeConfigOnlyWhenUserFolderUnset", {"home/.config"}, "/config", "/xdg1", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostSearchTest, ::testing::ValuesIn(kSearchCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info)
                         { return std::string(info.param.name); });

TEST_F(HostLookupTest, UnsetSystemFoldersMeanEtcXdg)
{
    unsetenv("XDG_CONFIG_DIRS");
    InstallHost("xdg1", "WorkingDir=/from/xdg1\n");

    // Whatever this machine has in /etc/xdg, the folder no longer named is not searched.
    const wxString found = FindHostConfigFile();
    EXPECT_TRUE(found.empty() || found == "/etc/xdg/Melvank/Aircue.conf") << found;
}

struct WorkingDirCase
{
    const char* name;
    std::string contents;
    bool recorded;
    std::string workingDir;
};

void PrintTo(const WorkingDirCase& workingDirCase, std::ostream* os)
{
    *os << workingDirCase.name;
}

class WorkingDirTest : public HostLookupTest, public ::testing::WithParamInterface<WorkingDirCase>
{
};

TEST_P(WorkingDirTest, ReadsTheRootEntryExpanded)
{
    InstallHost("config", GetParam().contents);

    const HostInstallation host = LookUpHost();
    EXPECT_TRUE(host.IsInstalled());
    EXPECT_EQ(host.workingDir.has_value(), GetParam().recorded);
    EXPECT_EQ(host.workingDir.value_or("untouched"),
              GetParam().recorded ? GetParam().workingDir : "untouched");
}

const WorkingDirCase kWorkingDirCases[] = {
    {"Plain", "WorkingDir=/srv/aircue\n", true, "/srv/aircue"},
    {"TrailingSlashKept", "WorkingDir=/srv/aircue/\n", true, "/srv/aircue/"},
    {"SpacesInside", "WorkingDir=/srv/air cue\n", true, "/srv/air cue"},
    {"DollarReference", "WorkingDir=$AIRCUE_ROOT/data\n", true, "/srv/aircue/data"},
    {"BracedReference", "WorkingDir=${AIRCUE_ROOT}data\n", true, "/srv/aircuedata"},
    {"UnsetReferenceStays", "WorkingDir=$AIRCUE_UNSET_VARIABLE/x\n", true,
     "$AIRCUE_UNSET_VARIABLE/x"},
    {"AmongOtherEntries", "Version=3\nWorkingDir=/srv/aircue\n[Paths]\nLogs=/var/log\n", true,
     "/srv/aircue"},
    {"Empty", "WorkingDir=\n", true, ""},
    {"Missing", "Version=3\n", false, ""},
    {"OnlyInAGroup", "[Paths]\nWorkingDir=/srv/aircue\n", false, ""},
    {"EmptyFile", "", false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WorkingDirTest, ::testing::ValuesIn(kWorkingDirCases),
                         [](const ::testing::TestParamInfo<WorkingDirCase>& info)
                         { return std::string(info.param.name); });

TEST_F(HostLookupTest, HostFileIsNeverWritten)
{
    const std::string contents = "WorkingDir = $AIRCUE_ROOT\n# the host's own comment\n";
    const std::string path = InstallHost("xdg1", contents);
    chmod(path.c_str(), 0444);
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    HostInstallation host;
    for (int i = 0; i < 3; ++i)
    {
        host = LookUpHost();
        EXPECT_TRUE(host.IsInstalled());
        EXPECT_TRUE(host.workingDir.has_value());
    }
    EXPECT_EQ(host.workingDir.value_or(""), "/srv/aircue");

    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadWholeFile(path), contents);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
    struct stat nothing;
    EXPECT_NE(stat((m_root + "/config/Melvank/Aircue.conf").c_str(), &nothing), 0)
        << "a copy appeared in the user's folder";
}

// The host's file is read under the settings file's rule: a file of 100 MB once took half a
// minute and gigabytes before the service started, and again at each reload.
TEST_F(HostLookupTest, HostFileIsReadOnlyWhenRegularAndAtMostOneMebibyte)
{
    const std::string entry = "WorkingDir=/srv/aircue\n";
    const std::string comment = "#" + std::string(kMaxHostConfigBytes, 'x') + "\n";

    const std::string path = InstallHost("config", entry + comment.substr(0, kMaxHostConfigBytes - entry.size() - 1) + "\n");
    ASSERT_EQ(std::filesystem::file_size(path), kMaxHostConfigBytes);
    EXPECT_EQ(LookUpHost().workingDir.value_or("none"), "/srv/aircue");

    InstallHost("config", entry + comment);
    const HostInstallation tooLarge = LookUpHost();
    EXPECT_TRUE(tooLarge.IsInstalled());
    EXPECT_FALSE(tooLarge.workingDir.has_value());

    // A link is followed to the file it names.
    const std::string real = m_root + "/real.conf";
    std::ofstream(real) << entry;
    std::filesystem::remove(path);
    std::filesystem::create_symlink(real, path);
    EXPECT_EQ(LookUpHost().workingDir.value_or("none"), "/srv/aircue");
}
}
