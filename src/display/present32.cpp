// present32.cpp -- the doubled window's frames written straight into the X window's 32-bit
// image: the library would double the 8-bit frame, then convert all 640 x 480 pixels of
// its screen; here each of the 320 x 240 is converted once and written four times.
#include "display/present32.h"

#include <xalleg.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The library's X driver presents a rectangle of its screen with this (it is exported but
// declared in no installed header): it converts the rectangle through _xwin.screen_to_buffer
// into the window's image, then sends the image.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

namespace {

// The palette and channel layout the table was made for, and the table: the window's
// 32-bit pixel of each colour index.
PALETTE table_palette;
int table_shifts[3] = {-1, -1, -1};
uint32_t table[PAL_SIZE];

// The library's true-colour conversion of a palette colour: each 6-bit channel scaled to
// 8 bits and put at its place in the pixel.
void follow_palette()
{
    PALETTE now;
    get_palette(now);
    const int shifts[3] = {_xwin.rshift, _xwin.gshift, _xwin.bshift};
    if (std::memcmp(now, table_palette, sizeof now) == 0 &&
        std::memcmp(shifts, table_shifts, sizeof shifts) == 0)
        return;
    for (int c = 0; c < PAL_SIZE; c++)
        table[c] = static_cast<uint32_t>(_rgb_scale_6[now[c].r & 63]) << shifts[0] |
                   static_cast<uint32_t>(_rgb_scale_6[now[c].g & 63]) << shifts[1] |
                   static_cast<uint32_t>(_rgb_scale_6[now[c].b & 63]) << shifts[2];
    std::memcpy(table_palette, now, sizeof now);
    std::memcpy(table_shifts, shifts, sizeof shifts);
}

bool host_is_lsb_first()
{
    const uint16_t one = 1;
    uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// An 8-bit screen shown in a 32-bit true-colour window of 8-bit channels in the host's
// byte order, unscrolled, with the doubled frame wholly on it.
bool fits(BITMAP *frame, int x, int y)
{
    const XImage *image = _xwin.ximage;
    return gfx_driver && gfx_driver->id == GFX_XWINDOWS && screen && image && _xwin.screen_line &&
           _xwin.buffer_line && image->bits_per_pixel == 32 &&
           (image->byte_order == LSBFirst) == host_is_lsb_first() && _xwin.screen_depth == 8 &&
           _xwin.visual_is_truecolor && !_xwin.matching_formats && _xwin.rsize == 256 &&
           _xwin.gsize == 256 && _xwin.bsize == 256 && _xwin.scroll_x == 0 && _xwin.scroll_y == 0 &&
           is_memory_bitmap(frame) && bitmap_color_depth(frame) == 8 && x >= 0 && y >= 0 &&
           x + 2 * frame->w <= _xwin.screen_width && y + 2 * frame->h <= _xwin.screen_height &&
           2 * frame->w <= image->width && y + 2 * frame->h <= image->height &&
           x + 2 * frame->w <= image->width;
}

// One row of the frame: doubled into the two 8-bit rows of the library's screen, and each
// pixel's colour written twice into the two 32-bit rows of the window's image.
void present_row(const uint8_t *s, int w, uint8_t *a8, uint8_t *b8, uint32_t *a32, uint32_t *b32)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= w; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(a8 + 2 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(a8 + 2 * i + 16), hi);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(b8 + 2 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(b8 + 2 * i + 16), hi);
        for (int j = i; j < i + 16; j += 2) {
            const __m128i two =
                _mm_set_epi32(static_cast<int>(table[s[j + 1]]), static_cast<int>(table[s[j + 1]]),
                              static_cast<int>(table[s[j]]), static_cast<int>(table[s[j]]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(a32 + 2 * j), two);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(b32 + 2 * j), two);
        }
    }
#endif
    for (; i < w; i++) {
        a8[2 * i] = a8[2 * i + 1] = b8[2 * i] = b8[2 * i + 1] = s[i];
        a32[2 * i] = a32[2 * i + 1] = b32[2 * i] = b32[2 * i + 1] = table[s[i]];
    }
}

// Stands in for the library's conversion while it sends an image already converted.
void converted_already(int, int, int, int) {}

} // namespace

bool gm_present_doubled_32(BITMAP *frame, int x, int y)
{
    if (!frame || !fits(frame, x, y))
        return false;
    XLOCK();
    follow_palette();
    for (int row = 0; row < frame->h; row++) {
        const int top = y + 2 * row;
        present_row(frame->line[row], frame->w, _xwin.screen_line[top] + x,
                    _xwin.screen_line[top + 1] + x,
                    reinterpret_cast<uint32_t *>(_xwin.buffer_line[top]) + x,
                    reinterpret_cast<uint32_t *>(_xwin.buffer_line[top + 1]) + x);
    }
    // The library sends the rectangle as it would after its own blit, without converting
    // it again. Its lock is taken again inside, which it allows.
    void (*convert)(int, int, int, int) = _xwin.screen_to_buffer;
    _xwin.screen_to_buffer = converted_already;
    _xwin_update_screen(x, y, 2 * frame->w, 2 * frame->h);
    _xwin.screen_to_buffer = convert;
    XUNLOCK();
    return true;
}
