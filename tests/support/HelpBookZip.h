#pragma once

#include <string>
#include <utility>
#include <vector>

// Help books made by tests: each entry a name and its bytes, packed (deflated) as the build
// packs the real books.
using BookEntries = std::vector<std::pair<std::string, std::string>>;

// The bytes of a zip archive holding these entries.
std::string PackBook(const BookEntries& entries);

// A book of a project file, a contents file, an index and one page; the project names
// Telvio.hhc and Telvio.hhk.
BookEntries SmallBook(const std::string& contents, const std::string& index = "<ul></ul>");

// Contents whose one entry sits `levels` lists deep.
std::string NestedContents(int levels);

// The archive with the unpacked size that its headers declare for the entry `name` replaced.
std::string WithDeclaredSize(std::string archive, const std::string& name, unsigned size);
