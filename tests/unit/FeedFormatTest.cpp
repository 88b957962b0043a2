// How a now-playing line becomes the text on air: artist and title apart, the format filled
// in with where each part landed, the lines that must not go on air, and the RT+ tags.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "engine/feed/FeedFormat.h"
#include "engine/feed/FeedSkip.h"
#include "engine/feed/FeedText.h"
#include "engine/feed/SongTitle.h"

namespace
{
wxString Utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// ---- artist and title ----

struct SplitCase
{
    const char* name;
    const char* line;
    const char* separator;
    TitleOrder order;
    const char* artist;
    const char* title;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SplitSongTitleTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitSongTitleTest, GivesTrimmedPartsAndWhereTheyStand)
{
    const SplitCase& c = GetParam();
    const wxString line = Utf8(c.line);
    const SongTitle song = SplitSongTitle(line, Utf8(c.separator), c.order);

    EXPECT_EQ(song.artist, Utf8(c.artist)) << song.artist.utf8_string();
    EXPECT_EQ(song.title, Utf8(c.title)) << song.title.utf8_string();
    // The spans point at the same text inside the line, for tagging the line sent whole.
    EXPECT_EQ(line.substr(song.artistInLine.start, song.artistInLine.length), song.artist);
    EXPECT_EQ(line.substr(song.titleInLine.start, song.titleInLine.length), song.title);
}

constexpr TitleOrder kArtistFirst = TitleOrder::ArtistTitle;
constexpr TitleOrder kTitleFirst = TitleOrder::TitleArtist;

INSTANTIATE_TEST_SUITE_P(Lines, SplitSongTitleTest, testing::Values(
    SplitCase{"ArtistThenTitle", "Artist - Title", " - ", kArtistFirst, "Artist", "Title"},
    SplitCase{"TitleThenArtist", "Title - Artist", " - ", kTitleFirst, "Artist", "Title"},
    SplitCase{"NoSeparatorIsAllTitle", "Station jingle", " - ", kArtistFirst, "", "Station jingle"},
    SplitCase{"NoSeparatorIsAllTitleInEitherOrder", "Station jingle", " - ", kTitleFirst, "",
              "Station jingle"},
    SplitCase{"HyphenWithoutSpacesIsNoSeparator", "Jay-Z", " - ", kArtistFirst, "", "Jay-Z"},
    SplitCase{"SeparatorAtTheStartLeavesNoArtist", " - Title", " - ", kArtistFirst, "", "Title"},
    SplitCase{"SeparatorAtTheEndLeavesNoTitle", "Artist - ", " - ", kArtistFirst, "Artist", ""},
    SplitCase{"SeparatorAloneLeavesNothing", " - ", " - ", kArtistFirst, "", ""},
    SplitCase{"FirstOfSeveralSeparators", "A - B - C", " - ", kArtistFirst, "A", "B - C"},
    SplitCase{"FirstOfSeveralSeparatorsTitleFirst", "A - B - C", " - ", kTitleFirst, "B - C",
              "A"},
    SplitCase{"SpacesAroundThePartsAreTrimmed", "  Artist \t -   Title  ", " - ", kArtistFirst,
              "Artist", "Title"},
    SplitCase{"AccentsKeptWhole", "Ñandú - Canción para Müller", " - ", kArtistFirst, "Ñandú",
              "Canción para Müller"},
    SplitCase{"OtherSeparator", "Artist / Title - Remix", " / ", kArtistFirst, "Artist",
              "Title - Remix"},
    SplitCase{"EmptySeparatorSplitsNothing", "Artist - Title", "", kArtistFirst, "",
              "Artist - Title"},
    SplitCase{"EmptyLine", "", " - ", kArtistFirst, "", ""}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(SplitSongTitle, LongestLineSplitsWhole)
{
    const wxString artist(32 * 1024, 'a');
    const wxString title(32 * 1024 - 3, 't');
    const SongTitle song = SplitSongTitle(artist + " - " + title, " - ", kArtistFirst);
    EXPECT_EQ(song.artist, artist);
    EXPECT_EQ(song.title, title);
    EXPECT_EQ(song.titleInLine.start, artist.length() + 3);
}

TEST(TitleOrderFromName, KnowsBothOrdersOnly)
{
    EXPECT_EQ(TitleOrderFromName("artist-title"), TitleOrder::ArtistTitle);
    EXPECT_EQ(TitleOrderFromName("title-artist"), TitleOrder::TitleArtist);
    EXPECT_EQ(TitleOrderFromName("Title-Artist"), std::nullopt);
    EXPECT_EQ(TitleOrderFromName(""), std::nullopt);
}

// ---- formats ----

struct FormatCase
{
    const char* name;
    const char* line;
    const char* format;
    const char* formatNoArtist;
    const char* text;
    TextSpan artist;  // where the artist landed in text; {0, 0}: nowhere
    TextSpan title;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class FormatFeedTextTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatFeedTextTest, FillsInAndLocatesTheParts)
{
    const FormatCase& c = GetParam();
    FeedFormat settings;
    settings.format = Utf8(c.format);
    settings.formatNoArtist = Utf8(c.formatNoArtist);

    const FormattedText formatted = FormatFeedText(Utf8(c.line), settings);

    EXPECT_EQ(formatted.text, Utf8(c.text)) << formatted.text.utf8_string();
    EXPECT_EQ(formatted.artist.start, c.artist.start);
    EXPECT_EQ(formatted.artist.length, c.artist.length);
    EXPECT_EQ(formatted.title.start, c.title.start);
    EXPECT_EQ(formatted.title.length, c.title.length);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatFeedTextTest, testing::Values(
    FormatCase{"WholeLineIsTheDefault", "Artist - Title", "%s", "%s", "Artist - Title", {0, 6},
               {9, 5}},
    FormatCase{"WholeLineKeepsItsSpaces", "  Artist  -  Title ", "%s", "%s",
               "  Artist  -  Title ", {2, 6}, {13, 5}},
    FormatCase{"WholeLineWithoutArtist", "Just a title", "%s", "%s", "Just a title", {0, 0},
               {0, 12}},
    FormatCase{"ArtistAlone", "Artist - Title", "%a", "%s", "Artist", {0, 6}, {0, 0}},
    FormatCase{"TitleAlone", "Artist - Title", "%t", "%s", "Title", {0, 0}, {0, 5}},
    FormatCase{"TitleByArtist", "Artist - Title", "%t by %a", "%s", "Title by Artist", {9, 6},
               {0, 5}},
    FormatCase{"TextAroundWholeLine", "Artist - Title", "On air: %s!", "%s",
               "On air: Artist - Title!", {8, 6}, {17, 5}},
    FormatCase{"PartPlacedTwiceIsLocatedFirst", "Artist - Title", "%a: %s", "%s",
               "Artist: Artist - Title", {0, 6}, {17, 5}},
    FormatCase{"DoublePercentIsOnePercent", "Artist - Title", "100%% %t", "%s", "100% Title",
               {0, 0}, {5, 5}},
    FormatCase{"LonePercentAtTheEndKept", "Artist - Title", "%t 50%", "%s", "Title 50%", {0, 0},
               {0, 5}},
    FormatCase{"UnknownPlaceholderKept", "Artist - Title", "%x%t %d", "%s", "%xTitle %d",
               {0, 0}, {2, 5}},
    FormatCase{"PercentBeforePlaceholderLetterAfterDoublePercent", "Artist - Title", "%%t", "%s",
               "%t", {0, 0}, {0, 0}},
    FormatCase{"NoPlaceholderIsFixedText", "Artist - Title", "Radio Uno", "%s", "Radio Uno",
               {0, 0}, {0, 0}},
    FormatCase{"AccentsCountAsOneCharacterEach", "Ñandú - Canción", "♪ %t (%a)", "%s",
               "♪ Canción (Ñandú)", {11, 5}, {2, 7}},
    FormatCase{"NoArtistUsesTheFallback", "Just a title", "%a - %t", "%t", "Just a title",
               {0, 0}, {0, 12}},
    FormatCase{"FallbackOnlyWhenTheFormatShowsTheArtist", "Just a title", "Now: %t", "%s!",
               "Now: Just a title", {0, 0}, {5, 12}},
    FormatCase{"EscapedArtistPlaceholderIsNoArtist", "Just a title", "%%a %t", "fallback",
               "%a Just a title", {0, 0}, {3, 12}},
    FormatCase{"ArtistPresentKeepsTheFormat", "Artist - Title", "%a - %t", "%t",
               "Artist - Title", {0, 6}, {9, 5}},
    FormatCase{"FallbackMayShowNothing", "Just a title", "%a - %t", "", "", {0, 0}, {0, 0}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(FormatFeedText, OrderAndSeparatorComeFromTheSettings)
{
    FeedFormat settings;
    settings.titleSplit = " / ";
    settings.titleOrder = TitleOrder::TitleArtist;
    settings.format = "%a: %t";
    EXPECT_EQ(FormatFeedText("Song / Band", settings).text, "Band: Song");
}

// ---- lines that must not go on air ----

class FeedSkipTest : public testing::Test
{
protected:
    // The filter's error must not leave its log target behind.
    void TearDown() override { EXPECT_EQ(wxLog::GetActiveTarget(), m_target); }

    wxLog* m_target = wxLog::GetActiveTarget();
    FeedSkipFilter m_filter;
};

TEST_F(FeedSkipTest, AnyExpressionMatchingAnywhereSkipsTheLine)
{
    ASSERT_EQ(m_filter.Compile({{"feedskip", "^Jingle"},
                                {"feedskip1", "(Ad|Promo) break$"},
                                {"feedskip2", ""},
                                {"feedskip7", "[Nn]ews [0-9]{2}:00"}}),
              std::nullopt);

    for (const char* skipped : {"Jingle 3", "Ad break", "Late Promo break", "World news 14:00"})
        EXPECT_TRUE(m_filter.Skips(skipped)) << skipped;
    for (const char* aired : {"Artist - Title", "The Jingle", "Ad break now", "News 1400", ""})
        EXPECT_FALSE(m_filter.Skips(aired)) << aired;
}

TEST_F(FeedSkipTest, NoExpressionsSkipNothing)
{
    ASSERT_EQ(m_filter.Compile({}), std::nullopt);
    EXPECT_FALSE(m_filter.Skips("Jingle"));
}

TEST_F(FeedSkipTest, BadExpressionNamesItsKeyAndReason)
{
    ASSERT_EQ(m_filter.Compile({{"feedskip", "^Jingle"}}), std::nullopt);

    const std::optional<FeedSkipError> error =
        m_filter.Compile({{"feedskip", "^Jingle"}, {"feedskip3", "Ad (break"}});

    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, "feedskip3");
    EXPECT_FALSE(error->reason.empty());
    const wxString message = DescribeFeedSkipError(*error);
    EXPECT_NE(message.Find("feedskip3"), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find(error->reason), wxNOT_FOUND) << message;
    // Half a set of rules would let through lines the operator meant to keep off the air
    // without saying so; the caller reports the error, and nothing is skipped meanwhile.
    EXPECT_FALSE(m_filter.Skips("Jingle"));
}

// Expressions a backtracking engine takes seconds over, or gives up on and lets the line through.
// The filter matches in time bounded by the line (bench/skip_filter_bench measures it).
TEST_F(FeedSkipTest, PathologicalExpressionsStillDecide)
{
    ASSERT_EQ(m_filter.Compile({{"feedskip", "(\\w+\\s?)+Advert$"}, {"feedskip1", "^(.*)+Advert"}}),
              std::nullopt);

    const wxString title = "The Quick Brown Fox Jumps Over The Lazy Dogs Again And Again";
    ASSERT_EQ(title.length(), 60u);
    EXPECT_FALSE(m_filter.Skips(title));
    EXPECT_TRUE(m_filter.Skips(title + " Advert"));
    EXPECT_TRUE(m_filter.Skips("Advert" + wxString(' ', 65530)));
    EXPECT_FALSE(m_filter.Skips("Advent" + wxString(' ', 65530)));
}

struct AccentCase
{
    const char* expression;
    const char* line;  // UTF-8
    bool skipped;
};

void PrintTo(const AccentCase& c, std::ostream* os)
{
    *os << c.expression << " on " << c.line;
}

class FeedSkipAccentTest : public testing::TestWithParam<AccentCase>
{
};

// Lines and expressions are matched as characters, not as the bytes of their encoding.
TEST_P(FeedSkipAccentTest, AccentedCharactersAreWholeCharacters)
{
    FeedSkipFilter filter;
    ASSERT_EQ(filter.Compile({{"feedskip", Utf8(GetParam().expression)}}), std::nullopt);
    EXPECT_EQ(filter.Skips(Utf8(GetParam().line)), GetParam().skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedSkipAccentTest,
    testing::Values(AccentCase{"^Canci[óo]n", "Canción triste", true},
                    AccentCase{"^Canci[óo]n", "Cancion triste", true},
                    AccentCase{"^Canci[óo]n", "Canciün triste", false},
                    AccentCase{"^.{5}$", "Ñandú", true},
                    AccentCase{"^.{5}$", "Ñandúes", false},
                    AccentCase{"^[^a-z]u$", "Ñu", true},
                    AccentCase{"Beyoncé$", "Halo - Beyoncé", true},
                    AccentCase{"€", "Precio 5 €", true},
                    AccentCase{"^Ça", "Ça ira", true},
                    AccentCase{"^Ça", "Ca ira", false}));

TEST_F(FeedSkipTest, BackReferencesAreRefusedOutsideBrackets)
{
    // A back-reference can only be matched by backtracking: seconds for a 60-character title.
    const std::optional<FeedSkipError> error =
        m_filter.Compile({{"feedskip", "^Jingle"}, {"feedskip2", "^(.*)(.*)\\2\\1x$"}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, "feedskip2");
    EXPECT_FALSE(m_filter.Skips("Jingle"));

    // In a bracket expression a backslash is a character of its own.
    ASSERT_EQ(m_filter.Compile({{"feedskip", "^[\\1]+$"}, {"feedskip1", "[[:digit:]\\]9"}}),
              std::nullopt);
    EXPECT_TRUE(m_filter.Skips("\\1\\"));
    EXPECT_TRUE(m_filter.Skips("x\\9"));
    EXPECT_FALSE(m_filter.Skips("22"));
}

// A line that cannot be matched (here: it holds what is no character) might be one the
// operator keeps off the air: it is skipped, and the log hears of it once.
TEST_F(FeedSkipTest, UnmatchableLineIsSkippedAndLoggedOnce)
{
    std::vector<wxString> logged;
    m_filter.SetLog([&logged](const wxString& line) { logged.push_back(line); });
    ASSERT_EQ(m_filter.Compile({{"feedskip4", "^Jingle"}}), std::nullopt);

    wxString broken = "Artist - Title ";
    broken += wxUniChar(0xD800);
    EXPECT_TRUE(m_filter.Skips(broken));
    EXPECT_TRUE(m_filter.Skips(broken));
    EXPECT_FALSE(m_filter.Skips("Artist - Title"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].Find("feedskip4"), wxNOT_FOUND) << logged[0];

    // New expressions, a new chance to be told.
    ASSERT_EQ(m_filter.Compile({{"feedskip4", "^Jingle"}}), std::nullopt);
    EXPECT_TRUE(m_filter.Skips(broken));
    EXPECT_EQ(logged.size(), 2u);
}

// ---- the text for a line, and its tags ----

TEST(PrepareFeedText, EmptySkippedAndBlankFormattedLinesGiveTheStaticTextUntagged)
{
    FeedFormat settings;
    settings.format = "%a - %t";
    settings.formatNoArtist = "";
    FeedSkipFilter skip;
    ASSERT_EQ(skip.Compile({{"feedskip", "^Jingle"}}), std::nullopt);

    for (const char* line : {"", "Jingle 3", "Title without artist"})
    {
        const FeedText feed = PrepareFeedText(line, "Radio Uno", settings, skip);
        EXPECT_EQ(feed.text, "Radio Uno") << line;
        EXPECT_FALSE(feed.rtTags) << line;
    }

    const FeedText song = PrepareFeedText("Artist - Title", "Radio Uno", settings, skip);
    EXPECT_EQ(song.text, "Artist - Title");
    ASSERT_TRUE(song.rtTags);
    EXPECT_EQ(FormatRtPlusCommand(*song.rtTags), "RTP=4,0,5,1,9,4");
}

TEST(PrepareFeedText, DefaultsSendTheLineAsItIs)
{
    const wxString line = Utf8("  Ñandú -  Canción \x01 ");
    EXPECT_EQ(PrepareFeedText(line, "static", FeedFormat{}, FeedSkipFilter{}).text, line);
}

struct TagCase
{
    const char* name;
    TextSpan artist;
    TextSpan title;
    const char* command;
};

void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

class TagRadioTextItemsTest : public testing::TestWithParam<TagCase>
{
};

TEST_P(TagRadioTextItemsTest, LongerItemFirstWithinTheFirst64Characters)
{
    const TagCase& c = GetParam();
    EXPECT_EQ(FormatRtPlusCommand(TagRadioTextItems(c.artist, c.title)), c.command);
}

INSTANTIATE_TEST_SUITE_P(Spans, TagRadioTextItemsTest, testing::Values(
    TagCase{"ArtistLongerGoesFirst", {0, 6}, {9, 5}, "RTP=4,0,5,1,9,4"},
    TagCase{"TitleLongerGoesFirst", {0, 4}, {7, 8}, "RTP=1,7,7,4,0,3"},
    TagCase{"EqualLengthsArtistFirst", {0, 5}, {8, 5}, "RTP=4,0,4,1,8,4"},
    TagCase{"NoArtist", {0, 0}, {0, 12}, "RTP=1,0,11,0,0,0"},
    TagCase{"NothingToTag", {0, 0}, {0, 0}, "RTP=0,0,0,0,0,0"},
    TagCase{"TitleOver32CharactersAsFirstTag", {0, 4}, {7, 45}, "RTP=1,7,44,4,0,3"},
    TagCase{"WholeRtAsOneItem", {0, 0}, {0, 64}, "RTP=1,0,63,0,0,0"},
    TagCase{"PartRunningPastTheCutIsTaggedUpToIt", {0, 50}, {53, 20}, "RTP=4,0,49,1,53,10"},
    TagCase{"PartStartingAtTheCutIsNotShown", {0, 61}, {64, 5}, "RTP=4,0,60,0,0,0"},
    TagCase{"PartBeyondTheCutIsNotShown", {70, 6}, {0, 5}, "RTP=1,0,4,0,0,0"}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });
}
