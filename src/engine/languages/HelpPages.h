#pragma once

#include <wx/string.h>

// The pages a help book is made of, also kept as plain HTML for a web browser: in the folder
// "html" beside the book ({dir}/html beside {dir}/Telvio.htb), with an index.html listing the
// book's contents as links. An installed copy keeps them under /usr/share/doc, which a system
// may leave out: the caller then shows the book in the built-in viewer.

// The page the built-in viewer opens a book at: every book's default topic.
inline constexpr const char* kHelpStartPage = "contents.html";

// The start page among the pages beside this book, when it is there (a regular file, or a link
// to one); empty otherwise.
wxString FindHelpStartPage(const wxString& bookPath);

// What the operator is told when the pages are there but no web browser starts: the folder
// that holds them (its index.html lists every page), and that the built-in viewer opens now.
wxString DescribeHelpPagesWithoutBrowser(const wxString& startPage);

// The file:// URL of a local file, with the characters a URL cannot hold escaped.
wxString LocalFileUrl(const wxString& path);
