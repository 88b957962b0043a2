#include "engine/encoder/PsPages.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

namespace
{
// Words of the text in order; a word longer than a page becomes pieces of a page each.
wxArrayString SplitIntoWords(const wxString& ps)
{
    wxArrayString words;
    wxStringTokenizer tokenizer(ps, "- \t\r\n", wxTOKEN_STRTOK);
    while (tokenizer.HasMoreTokens())
    {
        const wxString word = tokenizer.GetNextToken();
        for (size_t start = 0; start < word.length(); start += kPsPageLength)
            words.Add(word.Mid(start, kPsPageLength));
    }
    return words;
}

void PackWords(const wxArrayString& words, PsPages& pages)
{
    int page = 0;
    for (const wxString& word : words)
    {
        size_t used = pages[page].length();
        if (!pages[page].empty())
            ++used;
        if (word.length() + used > static_cast<size_t>(kPsPageLength))
            ++page;
        if (page >= kPsPageCount)
            return;
        if (!pages[page].empty())
            pages[page] += ' ';
        pages[page] += word;
    }
}

void FillScrollWindows(const wxString& ps, PsPages& pages)
{
    const int length = static_cast<int>(ps.length());
    if (length <= kPsPageLength)
    {
        pages[0] = ps;
        return;
    }
    const int lastPage = std::min(length - kPsPageLength, kPsPageCount - 1);
    for (int k = 0; k <= lastPage; ++k)
        pages[k] = ps.Mid(k, kPsPageLength);
}
}

PsPages BuildPsPages(const wxString& ps, bool split)
{
    PsPages pages;
    if (split)
        PackWords(SplitIntoWords(ps), pages);
    else
        FillScrollWindows(ps, pages);

    for (wxString& page : pages)
    {
        if (page.length() < static_cast<size_t>(kPsPageLength))
            page.Pad(kPsPageLength - page.length(), ' ', true);
    }
    return pages;
}

bool IsBlankPage(const wxString& page)
{
    wxString copy(page);
    copy.Trim(true);
    return copy.empty();
}
