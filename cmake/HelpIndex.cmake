# Writes a help book's index.html: its contents (.hhc) as a page of nested lists of links, under
# the book's title (.hhp), for reading the book's pages in a web browser.
# Usage: cmake -DPROJECT_FILE=Telvio.hhp -DCONTENTS_FILE=Telvio.hhc -DOUTPUT=index.html -P ...

file(STRINGS "${PROJECT_FILE}" _title_line REGEX "^Title=")
string(REGEX REPLACE "^Title=" "" _title "${_title_line}")
string(STRIP "${_title}" _title)

file(READ "${CONTENTS_FILE}" _contents)
# The contents' lists, without the page around them.
string(FIND "${_contents}" "<ul>" _first)
string(FIND "${_contents}" "</ul>" _last REVERSE)
if(_first LESS 0 OR _last LESS _first)
  message(FATAL_ERROR "${CONTENTS_FILE} holds no list of contents")
endif()
math(EXPR _length "${_last} + 5 - ${_first}")
string(SUBSTRING "${_contents}" ${_first} ${_length} _lists)
# Each entry (a sitemap object naming its title, then its page) becomes a link. The values are
# already written as HTML attribute text, which reads the same as element text.
set(_space "[ \t\r\n]*")
set(_entry "<object type=\"text/sitemap\">${_space}")
string(APPEND _entry "<param name=\"Name\" value=\"([^\"]*)\">${_space}")
string(APPEND _entry "<param name=\"Local\" value=\"([^\"]*)\">${_space}</object>")
string(REGEX REPLACE "${_entry}" "<a href=\"\\2\">\\1</a>" _lists "${_lists}")
if(_lists MATCHES "<object")
  message(FATAL_ERROR "${CONTENTS_FILE}: an entry is not a title followed by its page")
endif()

file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html>
<head>
<meta charset=\"utf-8\">
<title>${_title}</title>
</head>
<body>
<h1>${_title}</h1>
${_lists}
</body>
</html>
")
