#include "platform/InstalledLocales.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace
{
// The C library's locale archive begins with this header, in the machine's byte order; its name
// table holds one entry per locale (hash, name offset, record offset; offsets from the start of
// the file), and the names themselves lie in its string table.
constexpr uint32_t kArchiveMagic = 0xde020109;

struct ArchiveHeader
{
    uint32_t magic;
    uint32_t serial;
    uint32_t nameHashOffset;
    uint32_t nameHashUsed;
    uint32_t nameHashSize;
    uint32_t stringOffset;
    uint32_t stringUsed;
    uint32_t stringSize;
    uint32_t recordTableOffset;
    uint32_t recordTableUsed;
    uint32_t recordTableSize;
    uint32_t sumHashOffset;
    uint32_t sumHashUsed;
    uint32_t sumHashSize;
};

struct ArchiveNameEntry
{
    uint32_t hash;
    uint32_t nameOffset;
    uint32_t recordOffset;
};
static_assert(sizeof(ArchiveHeader) == 56 && sizeof(ArchiveNameEntry) == 12,
              "read as laid out in the file");

// Name and string tables are a few kilobytes even with every locale compiled in.
constexpr uint64_t kMaxArchiveTableBytes = 16u * 1024 * 1024;

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool ReadAt(int fd, void* into, uint64_t size, uint64_t offset)
{
    char* at = static_cast<char*>(into);
    while (size > 0)
    {
        const ssize_t got = pread(fd, at, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= static_cast<uint64_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// A folder that is there but cannot be listed may still hold the locale.
bool FolderMayHoldLocaleOf(const std::string& folder, const std::string& languageCode)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return errno != ENOENT && errno != ENOTDIR;
    bool found = false;
    while (const dirent* entry = readdir(dir))
    {
        if (NamesLocaleOf(entry->d_name, languageCode))
        {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The C library compares alias names without regard to case.
bool AliasNamesLocaleOf(const std::string& aliasFile, const std::string& languageCode)
{
    std::ifstream aliases(aliasFile);
    std::string line;
    while (std::getline(aliases, line))
    {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::string name = line.substr(start, line.find_first_of(" \t", start) - start);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (NamesLocaleOf(name, languageCode))
            return true;
    }
    return false;
}
}

LocaleStore LocaleStore::OfThisSystem()
{
    LocaleStore store;
    const char* localePath = std::getenv("LOCPATH");
    if (localePath && *localePath)
        store.localePath = localePath;
    return store;
}

bool NamesLocaleOf(const std::string& name, const std::string& languageCode)
{
    if (languageCode.empty() || name.compare(0, languageCode.size(), languageCode) != 0)
        return false;
    if (name.size() == languageCode.size())
        return true;
    const char next = name[languageCode.size()];
    return next == '_' || next == '.' || next == '@';
}

std::optional<std::vector<std::string>> ReadLocaleArchiveNames(const std::string& path)
{
    const FileDescriptor archive(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (archive.Get() < 0)
    {
        if (errno == ENOENT)
            return std::vector<std::string>();
        return std::nullopt;
    }
    struct stat about;
    ArchiveHeader header;
    if (fstat(archive.Get(), &about) != 0 || !S_ISREG(about.st_mode) ||
        !ReadAt(archive.Get(), &header, sizeof header, 0) || header.magic != kArchiveMagic)
        return std::nullopt;

    const uint64_t fileSize = static_cast<uint64_t>(about.st_size);
    const uint64_t nameTableBytes = uint64_t{header.nameHashSize} * sizeof(ArchiveNameEntry);
    const uint64_t stringEnd = uint64_t{header.stringOffset} + header.stringUsed;
    if (nameTableBytes > kMaxArchiveTableBytes || header.stringUsed > kMaxArchiveTableBytes ||
        header.nameHashOffset + nameTableBytes > fileSize || stringEnd > fileSize)
        return std::nullopt;

    std::vector<ArchiveNameEntry> entries(header.nameHashSize);
    std::string strings(header.stringUsed, '\0');
    if (!ReadAt(archive.Get(), entries.data(), nameTableBytes, header.nameHashOffset) ||
        !ReadAt(archive.Get(), strings.data(), strings.size(), header.stringOffset))
        return std::nullopt;

    std::vector<std::string> names;
    for (const ArchiveNameEntry& entry : entries)
    {
        // An unused slot has no name; a removed locale keeps its name but loses its record.
        if (entry.nameOffset == 0 || entry.recordOffset == 0)
            continue;
        if (entry.nameOffset < header.stringOffset || entry.nameOffset >= stringEnd)
            return std::nullopt;
        const size_t at = entry.nameOffset - header.stringOffset;
        const size_t end = strings.find('\0', at);
        if (end == std::string::npos)
            return std::nullopt;
        names.push_back(strings.substr(at, end - at));
    }
    return names;
}

bool MayHaveLocaleOf(const std::string& languageCode, const LocaleStore& store)
{
    if (store.localePath)
        return true;
    if (FolderMayHoldLocaleOf(store.folder, languageCode) ||
        AliasNamesLocaleOf(store.aliasFile, languageCode))
        return true;
    const std::optional<std::vector<std::string>> archived =
        ReadLocaleArchiveNames(store.folder + "/locale-archive");
    if (!archived)
        return true;
    return std::any_of(archived->begin(), archived->end(), [&](const std::string& name) {
        return NamesLocaleOf(name, languageCode);
    });
}
