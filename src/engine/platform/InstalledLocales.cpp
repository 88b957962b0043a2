#include "engine/platform/InstalledLocales.h"

#include <locale.h>

bool IsLocaleInstalled(const std::string& name)
{
    // The empty name stands for the environment's locale, not for a locale of that name.
    if (name.empty())
        return false;
    const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
    if (!locale)
        return false;
    freelocale(locale);
    return true;
}
