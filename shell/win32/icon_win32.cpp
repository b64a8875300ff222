/*
 * Turns RGBA pixels into an icon: make_icon checks the buffer against the size and copies the
 * pixels as BGRA into a 32-bit top-down DIB section. It then adds the required mask and joins both
 * with CreateIconIndirect, which works from copies, so both bitmaps are destroyed on return.
 */
#include "win32/icon_win32.hpp"

#include <cstring>

namespace shell::win32 {

Result<IconHandle> make_icon(int width, int height, std::span<const std::uint8_t> rgba) {
    // Multiplies the sizes as size_t so large dimensions do not overflow int; a 16 by 16 icon
    // needs 16 * 16 * 4 = 1024 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return Error{"the icon's pixels do not match its size"};
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;  // top-down rows, as the pixels come
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    // Read as 32-bit little-endian values, these masks put blue in byte 0, green in 1, red in 2
    // and alpha in 3, which is why the copy swaps red and blue.
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;

    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    BitmapHandle color(CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                        DIB_RGB_COLORS, &bits, nullptr, 0));
    ReleaseDC(nullptr, screen);
    // bits is checked as well, because the copy below writes through it.
    if (!color || !bits) {
        return Error{"cannot create the icon's colour bitmap"};
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        out[i + 0] = rgba[i + 2];  // blue
        out[i + 1] = rgba[i + 1];  // green
        out[i + 2] = rgba[i + 0];  // red
        out[i + 3] = rgba[i + 3];  // alpha
    }
    // With a 32-bit colour bitmap that has alpha, the mask is ignored but must exist.
    BitmapHandle mask(CreateBitmap(width, height, 1, 1, nullptr));
    if (!mask) {
        return Error{"cannot create the icon's mask"};
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = color.get();
    info.hbmMask = mask.get();
    IconHandle icon(CreateIconIndirect(&info));
    if (!icon) {
        return Error{"cannot create the icon"};
    }
    return icon;
}

}  // namespace shell::win32
