// Prints the toolkit's identifier of Spanish, the number the "lang" setting stores, so that the
// accessibility test can start the program in Spanish.
#include <cstdio>

#include <wx/language.h>

int main()
{
    std::printf("%d\n", static_cast<int>(wxLANGUAGE_SPANISH));
    return 0;
}
