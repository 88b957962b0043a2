#pragma once

#include <vector>

#include <wx/string.h>

#include "engine/encoder/TextSpan.h"
#include "engine/feed/FeedSkip.h"
#include "engine/feed/SongTitle.h"

// How a now-playing line becomes the text that goes on air. Read from Telvio.conf at start and
// never saved; the defaults send the line as it is, untagged.
struct FeedFormat
{
    wxString titleSplit = " - ";                      // "titlesplit": artist and title apart
    TitleOrder titleOrder = TitleOrder::ArtistTitle;  // "titleorder"
    wxString format = "%s";                           // "feedformat"
    wxString formatNoArtist = "%s";                   // "feedformatnoartist": %a, no artist
    std::vector<FeedSkipExpression> skip;  // "feedskip", then "feedskip1", "feedskip2", ...
    FeedSkipFilter skipFilter;  // skip's expressions compiled once, by the settings reader
    bool rtPlus = false;  // "rtplus": tag artist and title for RadioText Plus (PIRA only)
};

// A formatted text and where the song's artist and title stand in it (empty spans where the
// format does not show them). A part placed twice is located at its first place.
struct FormattedText
{
    wxString text;
    TextSpan artist;
    TextSpan title;
};

// Fills in a format: "%s" the whole line (its artist and title located inside it), "%a" the
// artist, "%t" the title, "%%" a percent sign. A "%" at the end and a "%" before any other
// character are kept as they stand.
FormattedText FillFeedFormat(const wxString& format, const wxString& line, const SongTitle& song);

// True when the format shows the artist ("%a").
bool FormatShowsArtist(const wxString& format);

// The text a line goes on air as: the line split by the settings and filled into "feedformat",
// or into "feedformatnoartist" when "feedformat" shows the artist and the line names none.
FormattedText FormatFeedText(const wxString& line, const FeedFormat& settings);
