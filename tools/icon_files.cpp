// icon_files.cpp -- the icon's PNG files through libpng, its XPM source and plain text files.
#include "icon_files.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Closes the file and says whether everything written to it reached it.
bool close_written(FILE *f, bool ok)
{
    // The flush comes before the error check because buffered data may meet a full disk only when
    // it is pushed out. The flag that ferror reads also keeps earlier failures, so callers need
    // not test every fprintf.
    ok = ok && std::fflush(f) == 0 && !std::ferror(f);
    // fclose stands first in the expression so that the file is closed even when ok is already
    // false.
    return std::fclose(f) == 0 && ok;
}

// libpng reports a failure by jumping back to the setjmp of the caller.
bool png_rows(FILE *f, int w, int h, const std::vector<uint8_t> &rgba)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // With default handlers, a libpng error in any call below lands here a second time with a
    // nonzero value, and both structs are freed. The jump skips destructors, so create no object
    // that owns memory after this point. The file stays open for the caller to close.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; y++)
        png_write_row(png, &rgba[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Two characters name each colour: enough for every colour of a 48 x 48 icon.
constexpr char xpm_chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                             "#$%&'()*+,-./:;<=>@[]^_`{|}~";
// 90 characters, so pairs give 8100 codes. Quote and backslash are absent because they would need
// escaping inside the C strings written below.
constexpr int xpm_char_count = sizeof xpm_chars - 1;
constexpr char xpm_clear[] = "  ";

// Writes n in base 90, high digit first: 1 gives "ab", 90 gives "ba". n must stay below 8100, or
// the first index leaves the array.
std::string xpm_code(int n)
{
    return {xpm_chars[n / xpm_char_count], xpm_chars[n % xpm_char_count]};
}

} // namespace

bool write_icon_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba)
{
    if (rgba.size() != static_cast<size_t>(w) * h * 4)
        return false;
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    // The rows are written while the argument is evaluated, so the file is closed only after
    // libpng has finished with it.
    return close_written(f, png_rows(f, w, h, rgba));
}

bool write_icon_xpm(const char *path, const char *name, int w, int h,
                    const std::vector<uint8_t> &rgba)
{
    if (rgba.size() != static_cast<size_t>(w) * h * 4)
        return false;
    // The map sorts by colour, so codes depend on the set of colours and not on where they appear
    // in the picture.
    std::map<uint32_t, std::string> codes; // 0xRRGGBB -> its two characters
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i + 3] >= 128)
            codes.emplace(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2], "");
    // Numbering starts at 1, which leaves 8099 usable codes. The test runs before the file is
    // opened, so a refusal leaves an existing file untouched.
    if (codes.size() >= static_cast<size_t>(xpm_char_count * xpm_char_count))
        return false;
    int n = 1; // code 0 would be two 'a's; "  " is the transparent one
    for (auto &entry : codes)
        entry.second = xpm_code(n++);
    FILE *f = std::fopen(path, "w");
    if (!f)
        return false;
    // The colour count includes the transparent entry, hence size() + 1; the 2 is the number of
    // characters per pixel.
    std::fprintf(f,
                 "// The game's window icon, drawn by gemlorn-icon: XPM rows.\n"
                 "static const char *%s[] = {\n\"%d %d %zu 2\",\n\"%s c None\",\n",
                 name, w, h, codes.size() + 1, xpm_clear);
    for (const auto &[colour, code] : codes)
        std::fprintf(f, "\"%s c #%06X\",\n", code.c_str(), static_cast<unsigned>(colour));
    for (int y = 0; y < h; y++) {
        std::string row;
        for (int x = 0; x < w; x++) {
            const uint8_t *p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The opacity test and key must match those of the collecting loop above. Otherwise
            // codes[] would insert an empty string and the row would come out too short.
            row += p[3] >= 128 ? codes[p[0] << 16 | p[1] << 8 | p[2]] : xpm_clear;
        }
        std::fprintf(f, "\"%s\"%s\n", row.c_str(), y + 1 < h ? "," : "");
    }
    std::fprintf(f, "};\n");
    return close_written(f, true);
}

bool write_text_file(const char *path, const std::string &text)
{
    FILE *f = std::fopen(path, "w");
    if (!f)
        return false;
    // Empty text succeeds and leaves an empty file, since zero bytes written equals its size.
    return close_written(f, std::fwrite(text.data(), 1, text.size(), f) == text.size());
}
