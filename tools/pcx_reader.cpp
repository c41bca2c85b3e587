// pcx_reader.cpp -- the theme tool's strict PCX reader.
#include "pcx_reader.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

constexpr int PCX_HEADER = 128;
constexpr int PCX_PALETTE = 769;     // the byte 12, then 256 x red, green, blue
constexpr int PCX_LINE_PADDING = 16; // bytes a writer may add to each line

// Low byte first, whatever the machine's own order: the bytes 0x80, 0x02 give 640.
int le16(const unsigned char *p) { return p[0] | (p[1] << 8); }

} // namespace

// Checks the header, reads the rest into memory, decodes it, and fills pal only after everything
// else has passed. `error` must be empty on entry, because its being empty is what lets each stage
// go on.
BITMAP *read_pcx8(const std::string &path, int w, int h, RGB *pal, std::string &error)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return nullptr;
    }
    unsigned char head[PCX_HEADER];
    const bool whole_header = std::fread(head, 1, PCX_HEADER, f) == PCX_HEADER;
    // The header stores the first and last column and row, both inclusive, so 0 to 639 is a width
    // of 640.
    const int width = le16(head + 8) - le16(head + 4) + 1,
              height = le16(head + 10) - le16(head + 6) + 1;
    // Bytes per decoded line, which may exceed the width by padding.
    const long line = whole_header ? le16(head + 66) : 0;
    if (!whole_header || head[0] != 10 || head[2] != 1) {
        error = "cannot read " + path + " as a PCX picture";
    } else if (head[3] != 8 || head[65] != 1) {
        error = path + " is not an 8-bit picture of one plane (save it with a 256-colour palette)";
    } else if (width != w || height != h) {
        std::ostringstream m;
        m << path << " is " << width << " x " << height << "; the manifest asks for " << w << " x "
          << h;
        error = m.str();
    } else if (line < w || line > w + PCX_LINE_PADDING) {
        error = path + " is damaged: its line length does not match its width";
    }
    // Run-length coding takes at most two bytes a pixel, so anything longer is not a
    // picture of this size, and nothing larger is read into memory.
    const long total = line * h, longest = PCX_HEADER + 2 * total + PCX_PALETTE;
    std::vector<unsigned char> data;
    if (error.empty()) {
        // Room for one byte more than allowed, so that an overlong file shows itself by filling
        // it. For 16 x 16 with 16-byte lines the limit is 2 * 256 + 769 = 1281 and the buffer
        // 1282. The next resize trims it to what was read.
        data.resize(static_cast<size_t>(longest - PCX_HEADER) + 1);
        data.resize(std::fread(data.data(), 1, data.size(), f));
        if (static_cast<long>(data.size()) > longest - PCX_HEADER)
            error = path + " is longer than a picture of its size can be";
    }
    std::fclose(f);
    if (!error.empty())
        return nullptr;

    BITMAP *b = create_bitmap(w, h);
    if (!b) {
        error = "out of memory reading " + path;
        return nullptr;
    }
    clear_to_color(b, 0);
    size_t at = 0;
    long made = 0;
    while (made < total && at < data.size()) {
        int run = 1, value = data[at++];
        // A byte with both top bits set is a count in its low six bits, and the next byte is the
        // value: 0xC5, 7 means five pixels of 7. Other bytes stand for themselves. A run cut off
        // by the end of the data leaves made short, which is reported below.
        if ((value & 0xC0) == 0xC0) {
            run = value & 0x3F;
            if (at == data.size())
                break;
            value = data[at++];
        }
        // made counts padding too, so runs may cross line ends. With w 10 and lines of 12,
        // position 25 is row 2, column 1, while position 22 is column 10 and is dropped. Whatever
        // a run holds beyond total is ignored.
        for (; run > 0 && made < total; run--, made++)
            if (made % line < w)
                b->line[made / line][made % line] = static_cast<unsigned char>(value);
    }
    // The palette must lie wholly in bytes the decoder did not use, so pixel data cannot be taken
    // for it.
    if (made < total)
        error = path + " is damaged: it ends before its last row";
    else if (pal && (data.size() - at < PCX_PALETTE || data[data.size() - PCX_PALETTE] != 12))
        error = path + " has no 256-colour palette at its end";
    if (!error.empty()) {
        destroy_bitmap(b);
        return nullptr;
    }
    if (pal) {
        const unsigned char *rgb = data.data() + data.size() - PCX_PALETTE + 1;
        for (int c = 0; c < 256; c++) {
            // Allegro's palette components run from 0 to 63, so 255 becomes 63.
            pal[c].r = rgb[3 * c] / 4;
            pal[c].g = rgb[3 * c + 1] / 4;
            pal[c].b = rgb[3 * c + 2] / 4;
            pal[c].filler = 0;
        }
    }
    return b;
}
