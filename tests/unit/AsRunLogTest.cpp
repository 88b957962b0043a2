// The as-run record on a real file: its header and lines, one per encoder that took a send,
// following logrotate's create and copytruncate, and a record that cannot be written.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/station/AsRunLog.h"
#include "support/ScopedZone.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"

namespace
{
SendReport SentTo(std::initializer_list<std::pair<const char*, SendOutcome>> encoders)
{
    SendReport report;
    report.outcome = SendOutcome::Sent;
    for (const auto& [port, outcome] : encoders)
        report.encoders.push_back({port, outcome, PortProblem()});
    return report;
}

class AsRunLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsOk());
        m_path = m_folder / "asrun.tsv";
        m_log.SetPath(m_path);
    }

    wxString Record(const wxString& rt, const SendReport& report = SentTo({{"/dev/ttyS0", SendOutcome::Sent}}))
    {
        return m_log.Record(m_when, report, "RADIO", rt, std::nullopt);
    }

    ScopedZone m_zone{"Europe/Madrid"};
    TempFolder m_folder;
    std::string m_path;
    AsRunLog m_log;
    // 29 March 2026, 01:00:05 UTC: 03:00:05 in Madrid, just after the clocks went forward.
    wxDateTime m_when{static_cast<time_t>(1774746005)};
};

TEST_F(AsRunLogTest, HeaderThenOneLinePerEncoderThatTookTheSend)
{
    ASSERT_EQ(FormatAsRunTime(m_when), "2026-03-29T03:00:05+02:00");
    EXPECT_EQ(Record("Queen - Bohemian Rhapsody"), "");
    RtPlusTags tags;
    tags.first = {RtPlusContentType::ItemArtist, 0, 4};
    tags.second = {RtPlusContentType::ItemTitle, 8, 16};
    const SendReport report = SentTo({{"tcp://127.0.0.1:9000", SendOutcome::Sent},
                                      {"/dev/ttyUSB0", SendOutcome::CouldNotOpen},
                                      {"/dev/ttyUSB1", SendOutcome::Sent}});
    EXPECT_EQ(m_log.Record(m_when, report, "RADIO\tONE", "Queen - Bohemian Rhapsody\r\n", tags),
              "");
    EXPECT_EQ(ReadWholeFile(m_path),
              "time\tencoder\tps\trt\trtplus\n"
              "2026-03-29T03:00:05+02:00\t/dev/ttyS0\tRADIO\tQueen - Bohemian Rhapsody\t\n"
              "2026-03-29T03:00:05+02:00\ttcp://127.0.0.1:9000\tRADIO ONE\tQueen - Bohemian "
              "Rhapsody  \tITEM.ARTIST=Queen;ITEM.TITLE=Bohemian Rhapsody\n"
              "2026-03-29T03:00:05+02:00\t/dev/ttyUSB1\tRADIO ONE\tQueen - Bohemian "
              "Rhapsody  \tITEM.ARTIST=Queen;ITEM.TITLE=Bohemian Rhapsody\n");
}

TEST_F(AsRunLogTest, FollowsTheFileRotatedAwayAndTheFileTruncatedInPlace)
{
    Record("One");
    // logrotate's create: the file is renamed and a new one made at the path.
    ASSERT_EQ(std::rename(m_path.c_str(), (m_path + ".1").c_str()), 0);
    Record("Two");
    EXPECT_EQ(ReadWholeFile(m_path + ".1"),
              "time\tencoder\tps\trt\trtplus\n2026-03-29T03:00:05+02:00\t/dev/ttyS0\tRADIO\tOne\t\n");
    EXPECT_EQ(ReadWholeFile(m_path),
              "time\tencoder\tps\trt\trtplus\n2026-03-29T03:00:05+02:00\t/dev/ttyS0\tRADIO\tTwo\t\n");

    // copytruncate: the file stays, emptied; the next line starts it again with its header,
    // at its start and not after a hole where the old lines were.
    ASSERT_EQ(truncate(m_path.c_str(), 0), 0);
    Record("Three");
    EXPECT_EQ(ReadWholeFile(m_path),
              "time\tencoder\tps\trt\trtplus\n2026-03-29T03:00:05+02:00\t/dev/ttyS0\tRADIO\tThree\t\n");
}

TEST_F(AsRunLogTest, RecordThatCannotBeWrittenIsSaidOnceUntilItWorksAgain)
{
    const std::string folder = m_folder / "gone";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    m_log.SetPath(folder + "/asrun.tsv");
    ASSERT_EQ(rmdir(folder.c_str()), 0);

    const wxString first = Record("One");
    EXPECT_NE(first.Find("gone/asrun.tsv"), wxNOT_FOUND) << first;
    EXPECT_NE(first.Find("No such file or directory"), wxNOT_FOUND) << first;
    EXPECT_EQ(Record("Two"), "") << "said once";

    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(Record("Three"), "");
    EXPECT_EQ(ReadWholeFile(folder + "/asrun.tsv"),
              "time\tencoder\tps\trt\trtplus\n2026-03-29T03:00:05+02:00\t/dev/ttyS0\tRADIO\tThree\t\n");
    ASSERT_EQ(std::remove((folder + "/asrun.tsv").c_str()), 0);
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    EXPECT_NE(Record("Four"), "") << "a new failure after a write worked is said again";
}

TEST_F(AsRunLogTest, NoPathNoRecord)
{
    m_log.SetPath(wxString());
    EXPECT_EQ(Record("One"), "");
    EXPECT_EQ(access(m_path.c_str(), F_OK), -1);
}
}  // namespace
