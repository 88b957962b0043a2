// The settings store on a real file under the test's temporary HOME: what a first start shows,
// what a save writes, what the next start brings back, and what a failed save leaves behind.
#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "support/GuiControls.h"
#include "support/GuiTestSupport.h"

namespace
{
const char s_saved[] = "Configuration saved";
const char s_notSaved[] =
    "The settings could not be saved. Check that the configuration folder can be written to.";

// The controls the store fills, found in the frame's window tree.
struct Controls
{
    wxTextCtrl* ps = nullptr;
    wxChoice* delay = nullptr;
    wxRadioButton* split = nullptr;
    wxRadioButton* scroll = nullptr;
    wxTextCtrl* rt = nullptr;
    wxTextCtrl* staticText = nullptr;
    wxCheckBox* sendCurrent = nullptr;
    wxRadioButton* sendToPs = nullptr;
    wxRadioButton* sendToRt = nullptr;
    wxComboBox* port = nullptr;
    wxChoice* protocol = nullptr;
};

Controls FindControls(MainFrame* frame)
{
    Controls c;
    c.ps = FindControl<wxTextCtrl>(frame, ID_PS_TEXT);
    c.delay = MainFrameTestAccess::Delay(*frame);
    c.split = FindControl<wxRadioButton>(frame, ID_SPLIT_PS);
    c.scroll = FindControl<wxRadioButton>(frame, ID_SCROLL_PS);
    c.rt = FindControl<wxTextCtrl>(frame, ID_RT_TEXT);
    c.staticText = FindControl<wxTextCtrl>(frame, ID_STATIC_TEXT);
    c.sendCurrent = FindControl<wxCheckBox>(frame, ID_SEND_CURRENT);
    c.sendToPs = FindControl<wxRadioButton>(frame, ID_SEND_TO_PS);
    c.sendToRt = FindControl<wxRadioButton>(frame, ID_SEND_TO_RT);
    c.port = FindControl<wxComboBox>(frame, ID_COM_PORT);
    c.protocol = FindControl<wxChoice>(frame, ID_PROTOCOL);
    return c;
}

std::string ReadBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    char buffer[4096];
    size_t count;
    while ((count = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, count);
    return bytes;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
}

std::vector<std::string> ListFolder(const wxString& folder)
{
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name.utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> s_onlyTheSettingsFile = {"Telvio.conf"};

void ExpectBox(const ShownMessage& shown, const wxString& message, long icon)
{
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.message, message);
    EXPECT_EQ(shown.caption, "Telvio");
    EXPECT_EQ(shown.style & wxICON_MASK, icon);
    EXPECT_TRUE(shown.style & wxOK);
}

// Root ignores permission bits. Switching this thread's file-system user to nobody (which
// also drops the capabilities that override them) makes the bits count again; for any other
// user they count anyway.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser() : m_root(geteuid() == 0)
    {
        if (m_root)
            setfsuid(65534);
    }
    ~AsUnprivilegedUser()
    {
        if (m_root)
            setfsuid(0);
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool m_root;
};

bool CanCreateFileIn(const wxString& folder)
{
    const wxString probe = folder + "/probe";
    const int fd = open(probe.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.fn_str());
    return true;
}

// No file may grow past this size while it lives: the state of a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit = {bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous;
    void (*m_previousHandler)(int);
};

class SettingsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // As at the program's start: the toolkit's own complaints (a bad line in the file, a
        // folder it cannot write) must not pop up boxes.
        m_previousLogLevel = wxLog::GetLogLevel();
        wxLog::SetLogLevel(wxLOG_FatalError);
        m_file = m_configHome + "/Telvio.conf";
    }

    void TearDown() override
    {
        chmod(m_home.fn_str(), 0700);
        chmod(m_configHome.fn_str(), 0700);
        GuiTest::TearDown();
        wxLog::SetLogLevel(m_previousLogLevel);
    }

    // Closes the frame and starts again from what is on disk, as a new run would.
    MainFrame* Restart(MainFrame* frame)
    {
        frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.empty(); }, 2000);
        delete wxConfigBase::Set(nullptr);
        return CreateMainFrame(false);
    }

    void Save(MainFrame* frame, const wxString& expectedMessage, long expectedIcon)
    {
        ShownMessage shown;
        wxTEST_DIALOG(ChooseMenu(frame, wxID_SAVE), ExpectMessageBox(shown));
        ExpectBox(shown, expectedMessage, expectedIcon);
    }

    wxString m_file;
    wxLogLevel m_previousLogLevel = wxLOG_Max;
};

void ExpectFirstStartDefaults(const Controls& c)
{
    EXPECT_EQ(c.ps->GetValue(), "");
    EXPECT_EQ(c.delay->GetStringSelection(), "1");
    EXPECT_TRUE(c.split->GetValue());
    EXPECT_FALSE(c.scroll->GetValue());
    EXPECT_EQ(c.rt->GetValue(), "");
    EXPECT_EQ(c.staticText->GetValue(), "");
    EXPECT_FALSE(c.sendCurrent->GetValue());
    EXPECT_FALSE(c.sendToPs->GetValue());
    EXPECT_TRUE(c.sendToRt->GetValue());
    EXPECT_EQ(c.port->GetValue(), "") << "not the \"COM1\" the box is created with";
    EXPECT_EQ(c.protocol->GetStringSelection(), "Pcs-Electronics");
}

TEST_F(SettingsTest, FirstStartShowsTheDefaultsAndWritesNothing)
{
    MainFrame* frame = CreateMainFrame();

    ExpectFirstStartDefaults(FindControls(frame));
    EXPECT_FALSE(wxFileName::Exists(m_file));
}

// Every control away from its default, the strings with the characters a file could mangle.
void SetNonDefaults(const Controls& c)
{
    c.ps->SetValue(wxString::FromUTF8("Caf\u00e9 = \"FM\""));
    c.delay->SetSelection(4);
    c.scroll->SetValue(true);
    c.rt->SetValue("Back\\slash; # not a comment  ");
    c.staticText->SetValue("  Radio Ten  ");
    c.sendCurrent->SetValue(true);
    c.sendToPs->SetValue(true);
    c.port->SetValue("/dev/ttyUSB7");
    c.protocol->SetSelection(1);
}

void ExpectNonDefaults(const Controls& c)
{
    EXPECT_EQ(c.ps->GetValue(), wxString::FromUTF8("Caf\u00e9 = \"FM\""));
    EXPECT_EQ(c.delay->GetStringSelection(), "5");
    EXPECT_FALSE(c.split->GetValue());
    EXPECT_TRUE(c.scroll->GetValue());
    EXPECT_EQ(c.rt->GetValue(), "Back\\slash; # not a comment  ");
    EXPECT_EQ(c.staticText->GetValue(), "  Radio Ten  ");
    EXPECT_TRUE(c.sendCurrent->GetValue());
    EXPECT_TRUE(c.sendToPs->GetValue());
    EXPECT_FALSE(c.sendToRt->GetValue());
    EXPECT_EQ(c.port->GetValue(), "/dev/ttyUSB7");
    EXPECT_EQ(c.protocol->GetStringSelection(), "Pira");
}

TEST_F(SettingsTest, SaveBringsAllNineValuesBackAtTheNextStart)
{
    MainFrame* frame = CreateMainFrame();
    SetNonDefaults(FindControls(frame));
    ASSERT_FALSE(wxFileName::DirExists(m_configHome)) << "the save must create the folder";

    Save(frame, s_saved, wxICON_INFORMATION);

    const std::string written = ReadBytes(m_file);
    EXPECT_EQ(written, "ps=Caf\xC3\xA9 = \"FM\"\n"
                       "delay=4\n"
                       "split=0\n"
                       "rt=Back\\\\slash; # not a comment  \n"
                       "staticText=\"  Radio Ten  \"\n"
                       "sendCurrent=1\n"
                       "sendToPs=1\n"
                       "comPort=/dev/ttyUSB7\n"
                       "protocol=1\n");
    EXPECT_EQ(ListFolder(m_configHome), s_onlyTheSettingsFile) << "no file left over";

    // The same nine values again, and the box again.
    Save(frame, s_saved, wxICON_INFORMATION);
    EXPECT_EQ(ReadBytes(m_file), written);

    frame = Restart(frame);
    ExpectNonDefaults(FindControls(frame));
}

TEST_F(SettingsTest, SaveAfterRestartKeepsOtherKeysOfTheFile)
{
    WriteBytes(m_file, "lang=79\nps=Old\n");
    MainFrame* frame = CreateMainFrame(false);
    FindControls(frame).ps->SetValue("New");

    Save(frame, s_saved, wxICON_INFORMATION);

    const std::string written = ReadBytes(m_file);
    EXPECT_EQ(written.rfind("lang=79\nps=New\n", 0), 0u) << written;
    EXPECT_NE(written.find("\nprotocol=0\n"), std::string::npos) << written;
}

// What happened to one name in a folder, as inotify reported it.
struct FolderEvents
{
    bool modified = false;
    bool deleted = false;
    bool movedIn = false;
};

FolderEvents ReadFolderEvents(int inotifyFd, const std::string& name)
{
    FolderEvents events;
    alignas(inotify_event) char buffer[8192];
    ssize_t count;
    while ((count = read(inotifyFd, buffer, sizeof buffer)) > 0)
    {
        for (char* p = buffer; p < buffer + count;)
        {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len > 0 && name == event->name)
            {
                events.modified = events.modified || (event->mask & IN_MODIFY);
                events.deleted = events.deleted || (event->mask & IN_DELETE);
                events.movedIn = events.movedIn || (event->mask & IN_MOVED_TO);
            }
            p += sizeof(inotify_event) + event->len;
        }
    }
    return events;
}

// A reader of the settings must always find a whole file: the old one or the new one.
TEST_F(SettingsTest, SaveSwapsInANewFileWithoutEverRemovingTheOld)
{
    MainFrame* frame = CreateMainFrame(false);
    Save(frame, s_saved, wxICON_INFORMATION);
    FindControls(frame).ps->SetValue("Changed");

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_configHome.fn_str(), IN_ALL_EVENTS), 0);
    Save(frame, s_saved, wxICON_INFORMATION);
    const FolderEvents events = ReadFolderEvents(watch, "Telvio.conf");
    close(watch);

    EXPECT_FALSE(events.deleted) << "the old file was removed before the new one was in place";
    EXPECT_FALSE(events.modified) << "the file was written in place";
    EXPECT_TRUE(events.movedIn);
    EXPECT_NE(ReadBytes(m_file).find("ps=Changed\n"), std::string::npos);
}

struct RangeCase
{
    const char* name;
    const char* delay;
    const char* protocol;
};

void PrintTo(const RangeCase& rangeCase, std::ostream* os)
{
    *os << rangeCase.name;
}

class SettingsRangeTest : public SettingsTest, public ::testing::WithParamInterface<RangeCase>
{
};

// An index the choice does not have would send no delay (0x20 in PCS frames, LABPER=0 on
// PIRA): the window takes the default instead and says which key it ignored.
TEST_P(SettingsRangeTest, IndexOutsideTheListTakesTheDefaultAndIsNamed)
{
    WriteBytes(m_file, std::string("delay=") + GetParam().delay + "\nprotocol=" +
                           GetParam().protocol + "\nps=Kept\n");
    MainFrame* frame = CreateMainFrame(false);
    const Controls c = FindControls(frame);

    EXPECT_EQ(c.delay->GetSelection(), 0);
    EXPECT_EQ(c.protocol->GetSelection(), 0);
    EXPECT_EQ(c.ps->GetValue(), "Kept");
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetStatusBar()->GetStatusText(0).empty(); }));
    const wxString status = frame->GetStatusBar()->GetStatusText(0);
    EXPECT_NE(status.Find(wxString("delay=") + GetParam().delay), wxNOT_FOUND) << status;
    EXPECT_NE(status.Find(wxString("protocol=") + GetParam().protocol), wxNOT_FOUND) << status;

    Save(frame, s_saved, wxICON_INFORMATION);
    const std::string written = ReadBytes(m_file);
    EXPECT_NE(written.find("delay=0\n"), std::string::npos) << written;
    EXPECT_NE(written.find("protocol=0\n"), std::string::npos) << written;
}

const RangeCase kRangeCases[] = {
    {"JustPastTheEnd", "9", "3"},
    {"Negative", "-2", "-1"},
    {"BeyondAnInt", "4294967296", "99999999999"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info)
                         { return std::string(info.param.name); });

TEST_F(SettingsTest, EnvironmentReferenceInAStringComesBackExpanded)
{
    wxSetEnv("TELVIO_TEST_STATION", "Radio Ten");
    wxUnsetEnv("TELVIO_TEST_UNSET");
    WriteBytes(m_file, "ps=${TELVIO_TEST_STATION}\n"
                       "staticText=$TELVIO_TEST_STATION on air\n"
                       "rt=$TELVIO_TEST_UNSET stays\n"
                       "comPort=$HOME/ttyV0\n");

    MainFrame* frame = CreateMainFrame(false);
    const Controls c = FindControls(frame);
    wxUnsetEnv("TELVIO_TEST_STATION");

    EXPECT_EQ(c.ps->GetValue(), "Radio Ten");
    EXPECT_EQ(c.staticText->GetValue(), "Radio Ten on air");
    EXPECT_EQ(c.rt->GetValue(), "$TELVIO_TEST_UNSET stays");
    EXPECT_EQ(c.port->GetValue(), m_home + "/ttyV0");
}

// Makes a save fail and checks that the operator hears of it and the old file stays whole.
class FailedSaveTest : public SettingsTest
{
protected:
    MainFrame* SaveOnce()
    {
        MainFrame* frame = CreateMainFrame(false);
        FindControls(frame).ps->SetValue("First");
        Save(frame, s_saved, wxICON_INFORMATION);
        m_oldBytes = ReadBytes(m_file);
        EXPECT_NE(m_oldBytes.find("ps=First\n"), std::string::npos);
        // Longer than the old file, so a new one cannot fit where the old one was.
        FindControls(frame).ps->SetValue(wxString('x', 500));
        return frame;
    }

    void ExpectOldFileIntact()
    {
        EXPECT_EQ(ReadBytes(m_file), m_oldBytes);
        EXPECT_EQ(ListFolder(m_configHome), s_onlyTheSettingsFile)
            << "no temporary file left over";
    }

    std::string m_oldBytes;
};

TEST_F(FailedSaveTest, ReadOnlyFolderGivesTheErrorBoxAndKeepsTheOldFile)
{
    MainFrame* frame = SaveOnce();
    chmod(m_home.fn_str(), 0755);
    chmod(m_configHome.fn_str(), 0555);
    {
        AsUnprivilegedUser unprivileged;
        ASSERT_FALSE(CanCreateFileIn(m_configHome)) << "the folder could not be made read-only";
        Save(frame, s_notSaved, wxICON_ERROR);
    }
    ExpectOldFileIntact();

    // Writable again: the same values go through.
    chmod(m_configHome.fn_str(), 0700);
    Save(frame, s_saved, wxICON_INFORMATION);
    EXPECT_NE(ReadBytes(m_file).find("ps=" + std::string(500, 'x') + "\n"), std::string::npos);
}

TEST_F(FailedSaveTest, FullDiskGivesTheErrorBoxAndKeepsTheOldFile)
{
    MainFrame* frame = SaveOnce();
    {
        FileSizeLimit limit(m_oldBytes.size() + 10);
        Save(frame, s_notSaved, wxICON_ERROR);
    }
    ExpectOldFileIntact();
}

TEST_F(FailedSaveTest, UnwritableFolderPathGivesTheErrorBox)
{
    // The configuration folder would have to be made inside a regular file.
    WriteBytes(m_home + "/plain", "not a folder");
    wxSetEnv("XDG_CONFIG_HOME", m_home + "/plain/config");
    MainFrame* frame = CreateMainFrame(false);

    Save(frame, s_notSaved, wxICON_ERROR);

    EXPECT_EQ(ReadBytes(m_home + "/plain"), "not a folder");
}

// The toolkit will not write over a settings file it could not read when it started, yet
// reports such a save as done. An explicit save must replace the file.
TEST_F(SettingsTest, FileUnreadableAtStartIsReplacedBySave)
{
    WriteBytes(m_file, "ps=Hidden\n");
    chmod(m_home.fn_str(), 0755);
    chmod(m_configHome.fn_str(), 0755);
    chmod(m_file.fn_str(), 0600);
    if (geteuid() != 0)
        chmod(m_file.fn_str(), 0);
    MainFrame* frame;
    {
        AsUnprivilegedUser unprivileged;
        frame = CreateMainFrame(false);
    }
    chmod(m_file.fn_str(), 0600);
    ExpectFirstStartDefaults(FindControls(frame));

    FindControls(frame).ps->SetValue("Visible");
    Save(frame, s_saved, wxICON_INFORMATION);

    frame = Restart(frame);
    EXPECT_EQ(FindControls(frame).ps->GetValue(), "Visible");
}

struct CorruptCase
{
    const char* name;
    std::string bytes;
    const char* ps;  // UTF-8; what the lenient reading still makes of the PS
};

void PrintTo(const CorruptCase& corruptCase, std::ostream* os)
{
    *os << corruptCase.name;
}

class CorruptFileTest : public SettingsTest, public ::testing::WithParamInterface<CorruptCase>
{
};

TEST_P(CorruptFileTest, StartsWithTheDefaultsAndSavesOverIt)
{
    WriteBytes(m_file, GetParam().bytes);

    MainFrame* frame = CreateMainFrame(false);
    const Controls c = FindControls(frame);
    EXPECT_EQ(c.ps->GetValue(), wxString::FromUTF8(GetParam().ps));
    c.ps->SetValue("");
    ExpectFirstStartDefaults(c);

    SetNonDefaults(c);
    Save(frame, s_saved, wxICON_INFORMATION);
    frame = Restart(frame);
    ExpectNonDefaults(FindControls(frame));
}

using namespace std::string_literals;

const CorruptCase kCorruptCases[] = {
    {"BinaryGarbage", "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\xfd\n\0\0\x80\x81"s, ""},
    {"BrokenGroupsAndKeys", "[unterminated\nps\n]]]\n[Group]\nps=In a group\n", ""},
    {"ValuesOfTheWrongType",
     "delay=abc\nsplit=maybe\nsendCurrent=2x\nsendToPs=\nprotocol=1.5\n", ""},
    {"UnterminatedQuote", "ps=\"never closed\\\n", "never closed"},
    {"ByteOrderMarkOfUtf16", "\xff\xfe\x00\xd8\x00\xd8p\0s\0"s, ""},
    {"InvalidUtf8ReadAsLatin1", "ps=Caf\xc3\n", "Caf\u00c3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest, ::testing::ValuesIn(kCorruptCases),
                         [](const ::testing::TestParamInfo<CorruptCase>& info)
                         { return std::string(info.param.name); });

struct SongFileCase
{
    const char* name;
    const char* hostFile;  // nullptr: the host is not installed
    const char* songFile;  // "~" stands for the test's HOME
};

void PrintTo(const SongFileCase& songFileCase, std::ostream* os)
{
    *os << songFileCase.name;
}

class SongFilePathTest : public SettingsTest, public ::testing::WithParamInterface<SongFileCase>
{
};

TEST_P(SongFilePathTest, IsTheHostsWorkingDirPlusTheFileName)
{
    if (GetParam().hostFile)
        WriteBytes(m_configHome + "/Melvank/Aircue.conf", GetParam().hostFile);

    MainFrame* frame = CreateMainFrame(false);

    wxString expected = GetParam().songFile;
    expected.Replace("~", m_home);
    EXPECT_EQ(MainFrameTestAccess::Station(*frame).GetNowPlayingPath(), expected);
}

const SongFileCase kSongFileCases[] = {
    {"Plain", "WorkingDir=/srv/aircue\n", "/srv/aircue/CurrentSong.txt"},
    {"TrailingSeparatorDoubled", "WorkingDir=/srv/aircue/\n", "/srv/aircue//CurrentSong.txt"},
    {"EnvironmentExpanded", "WorkingDir=$HOME/air cue\n", "~/air cue/CurrentSong.txt"},
    {"NoWorkingDirRecorded", "Version=3\n", "/CurrentSong.txt"},
    {"HostNotInstalled", nullptr, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SongFilePathTest, ::testing::ValuesIn(kSongFileCases),
                         [](const ::testing::TestParamInfo<SongFileCase>& info)
                         { return std::string(info.param.name); });
}
