#include "desktop/AppIcon.h"

#include "AppIconData.h"

#include <wx/bitmap.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

namespace
{
const int s_iconSizes[] = {16, 32, 48};

wxIcon IconFromImage(const wxImage& image)
{
    wxIcon icon;
    if (image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
}

wxImage LoadApplicationImage(int size)
{
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    switch (size)
    {
    case 16:
        data = s_appIcon16Png;
        length = s_appIcon16PngSize;
        break;
    case 32:
        data = s_appIcon32Png;
        length = s_appIcon32PngSize;
        break;
    case 48:
        data = s_appIcon48Png;
        length = s_appIcon48PngSize;
        break;
    default:
        return wxImage();
    }

    // The App registers all handlers at start; tests and early callers may not have.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    wxMemoryInputStream stream(data, length);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

wxIconBundle LoadApplicationIcons()
{
    wxIconBundle icons;
    for (int size : s_iconSizes)
    {
        wxIcon icon = IconFromImage(LoadApplicationImage(size));
        if (icon.IsOk())
            icons.AddIcon(icon);
    }
    return icons;
}

wxIcon LoadApplicationIcon()
{
    return IconFromImage(LoadApplicationImage(32));
}
