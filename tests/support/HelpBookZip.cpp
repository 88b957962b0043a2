#include "support/HelpBookZip.h"

#include <cstring>

#include <wx/mstream.h>
#include <wx/zipstrm.h>

std::string PackBook(const BookEntries& entries)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (const auto& [name, bytes] : entries)
        {
            zip.PutNextEntry(wxString::FromUTF8(name));
            zip.Write(bytes.data(), bytes.size());
        }
        zip.Close();
    }
    std::string archive(memory.GetSize(), '\0');
    memory.CopyTo(archive.data(), archive.size());
    return archive;
}

BookEntries SmallBook(const std::string& contents, const std::string& index)
{
    return {{"Telvio.hhp", "[OPTIONS]\r\nContents file=Telvio.hhc\r\nIndex file=Telvio.hhk\r\n"
                           "Default topic=page.html\r\nTitle=Small\r\n"},
            {"Telvio.hhc", contents},
            {"Telvio.hhk", index},
            {"page.html", "<html><body><p>Page</p></body></html>"}};
}

std::string NestedContents(int levels)
{
    std::string text = "<html><body>";
    for (int i = 0; i < levels; ++i)
        text += "<ul>";
    text += "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Page\">"
            "<param name=\"Local\" value=\"page.html\"></object>";
    for (int i = 0; i < levels; ++i)
        text += "</ul>";
    return text + "</body></html>";
}

std::string WithDeclaredSize(std::string archive, const std::string& name, unsigned size)
{
    const unsigned char le[4] = {
        static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
        static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    // Local header: size at 22, name length at 26, name at 30. Central: 24, 28, 46.
    const struct
    {
        const char* signature;
        size_t sizeAt, nameLengthAt, nameAt;
    } headers[] = {{"PK\x03\x04", 22, 26, 30}, {"PK\x01\x02", 24, 28, 46}};
    for (const auto& header : headers)
        for (size_t at = archive.find(header.signature); at != std::string::npos;
             at = archive.find(header.signature, at + 4))
        {
            if (at + header.nameAt > archive.size())
                break;
            const size_t length = static_cast<unsigned char>(archive[at + header.nameLengthAt]) |
                                  static_cast<unsigned char>(archive[at + header.nameLengthAt + 1])
                                      << 8;
            if (archive.compare(at + header.nameAt, length, name) == 0 && length == name.size())
                std::memcpy(&archive[at + header.sizeAt], le, 4);
        }
    return archive;
}
