// libFuzzer harness: the catalog check decides on each input, and whatever it accepts goes
// through the toolkit's real loader (wxTranslations with wxMsgCatalog), from a file and from
// memory that ends at an inaccessible page, so that a read past the catalog faults even inside
// the toolkit, which is not built with the sanitizers. Then plural look-ups run the catalog's
// plural-forms rule. Any crash or sanitizer report is a catalog the check must refuse.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "engine/languages/CatalogCheck.h"

namespace
{
std::string s_path;
char* s_guarded = nullptr;  // kMaxCatalogBytes of memory, then inaccessible address space
const size_t kGuardedBytes = static_cast<size_t>(kMaxCatalogBytes);
// Every table entry and string offset the loader could follow lies below 2^32 * 9 bytes past
// the catalog's start.
const size_t kGuardBytes = size_t{9} << 32;

void ReserveGuardedMemory()
{
    void* region = mmap(nullptr, kGuardedBytes + kGuardBytes, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED || mprotect(region, kGuardedBytes, PROT_READ | PROT_WRITE) != 0)
    {
        std::perror("catalog_fuzz: guarded memory");
        std::abort();
    }
    s_guarded = static_cast<char*>(region);
}

// Hands the toolkit's translations the one catalog under test, whatever language it asks for.
class OneCatalogLoader : public wxTranslationsLoader
{
public:
    explicit OneCatalogLoader(size_t size) : m_size(size) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        if (m_size == kFromFile)
            return wxMsgCatalog::CreateFromFile(s_path, domain);
        return wxMsgCatalog::CreateFromData(
            wxScopedCharBuffer::CreateNonOwned(s_guarded + kGuardedBytes - m_size, m_size),
            domain);
    }

    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        return wxArrayString(1, &s_language);
    }

    static constexpr size_t kFromFile = ~size_t{0};
    static const wxString s_language;

private:
    size_t m_size;
};

const wxString OneCatalogLoader::s_language = "xx";

void LoadAndLookUp(size_t size)
{
    wxTranslations translations;
    translations.SetLoader(new OneCatalogLoader(size));
    translations.SetLanguage(OneCatalogLoader::s_language);
    if (!translations.AddCatalog("fuzz"))
        return;
    translations.GetHeaderValue("Plural-Forms", "fuzz");
    for (const unsigned n : {0u, 1u, 2u, 3u, 5u, 11u, 21u, 101u, 1000000u})
        translations.GetTranslatedString("Save", n, "fuzz");
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/catalog-fuzz-XXXXXX";
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0)
    {
        std::perror("catalog_fuzz: temporary file");
        std::abort();
    }
    close(fd);
    s_path = pattern;
    std::atexit([] { std::remove(s_path.c_str()); });
    ReserveGuardedMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(s_path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (!IsCatalogSafe(s_path))
        return 0;

    LoadAndLookUp(OneCatalogLoader::kFromFile);
    // The check refuses anything larger than the guarded memory.
    std::memcpy(s_guarded + kGuardedBytes - size, data, size);
    LoadAndLookUp(size);
    return 0;
}
