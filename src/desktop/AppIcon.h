#pragma once

#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

// The application icon "aaaaaaaaaa". On Windows it is an icon resource; here its PNG images
// (16, 32 and 48 px, with alpha) are compiled into the program, so no file has to be found.

// The embedded image of the given size (16, 32 or 48); an invalid image for any other size.
// Needs no display, only the PNG handler, which it registers when missing.
wxImage LoadApplicationImage(int size);

// All three sizes, for the frame: the window manager picks the one it needs.
wxIconBundle LoadApplicationIcons();

// The 32 px image, for the tray icon.
wxIcon LoadApplicationIcon();
