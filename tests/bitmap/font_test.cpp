// font_test.cpp -- the bitmap font: MFT streams read and written byte for byte, refused
// streams, and where text and numbers land on a memory bitmap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap/font.h"
#include "support/test_files.h"

namespace {

// Glyph c is a w x h square of colour c (glyph 0 stays empty), so a pixel's colour names
// the character drawn there.
void make_square_font(ZELFONT *f, int w = 8, int h = 8)
{
    f->w = static_cast<uint8_t>(w);
    f->h = static_cast<uint8_t>(h);
    for (int c = 0; c < 256; c++) {
        f->glyph[c] = create_bitmap(w, h);
        clear_to_color(f->glyph[c], c);
    }
}

// The characters drawn in n cells of width w from (x, y); a blank cell reads as ' '.
std::string cells(BITMAP *b, int x, int y, int n, int w = 8)
{
    std::string s;
    for (int i = 0; i < n; i++) {
        int c = getpixel(b, x + i * w + w / 2, y + 1);
        s += c <= 0 ? ' ' : static_cast<char>(c);
    }
    return s;
}

struct FontFixture : testing::Test {
    ZELFONT font{};
    BITMAP *target = nullptr;
    void SetUp() override
    {
        make_square_font(&font);
        target = create_bitmap(320, 40);
        clear_to_color(target, 0);
        zel_text_mode(0);
        zel_text_color(255);
    }
    void TearDown() override
    {
        destroy_zelfont(&font);
        destroy_bitmap(target);
        zel_text_mode(0);
    }
};

using FontStreamTest = FontFixture;
using FontDrawTest = FontFixture;

TEST_F(FontStreamTest, SavedFontLoadsBackAndSavesByteForByte)
{
    ZELFONT small{};
    make_square_font(&small, 3, 2);
    putpixel(small.glyph[65], 2, 1, 7); // an off-centre pixel shows row and column order
    const std::string first = test_temp_path("first.mft"), second = test_temp_path("second.mft");
    ASSERT_EQ(save_zelfont(&small, first.c_str()), 1);

    ZELFONT loaded{};
    ASSERT_EQ(load_zelfont(&loaded, first.c_str()), 1);
    EXPECT_EQ(loaded.w, 3);
    EXPECT_EQ(loaded.h, 2);
    EXPECT_EQ(getpixel(loaded.glyph[65], 2, 1), 7);
    EXPECT_EQ(getpixel(loaded.glyph[200], 0, 0), 200);
    ASSERT_EQ(save_zelfont(&loaded, second.c_str()), 1);

    std::vector<unsigned char> a = read_file_bytes(first), b = read_file_bytes(second);
    EXPECT_EQ(a.size(), 6u + 256u * 3u * 2u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::string(a.begin(), a.begin() + 4), "MFT\x15");
    destroy_zelfont(&small);
    destroy_zelfont(&loaded);
}

TEST_F(FontStreamTest, DamagedStreamsAreRefusedAndLeaveTheFontAlone)
{
    ZELFONT good{};
    make_square_font(&good, 2, 2);
    const std::string path = test_temp_path("good.mft");
    save_zelfont(&good, path.c_str());
    destroy_zelfont(&good);
    const std::vector<unsigned char> stream = read_file_bytes(path);

    struct CASE {
        const char *name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> wrong_magic = stream, zero_width = stream;
    wrong_magic[3] = 20;
    zero_width[4] = 0;
    const CASE cases[] = {
        {"wrong magic", wrong_magic},
        {"ends inside the last glyph", {stream.begin(), stream.end() - 1}},
        {"ends after the sizes", {stream.begin(), stream.begin() + 6}},
        {"zero width", zero_width},
        {"empty", {}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = test_temp_path("damaged.mft");
        write_file_bytes(damaged, c.bytes);
        BITMAP *const before = font.glyph[66];
        EXPECT_EQ(load_zelfont(&font, damaged.c_str()), 0);
        EXPECT_EQ(font.w, 8);
        EXPECT_EQ(font.h, 8);
        EXPECT_EQ(font.glyph[66], before);
    }
    EXPECT_EQ(load_zelfont(&font, test_temp_path("missing.mft").c_str()), 0);
}

TEST_F(FontDrawTest, NumbersArePaddedThreeWays)
{
    enum { ZEROS, RIGHT, LEFT };
    struct CASE {
        const char *name;
        int how, value, digits;
        const char *drawn; // what the first six cells show
    };
    const CASE cases[] = {
        {"zero-padded", ZEROS, 7, 3, "007   "},
        {"right-aligned", RIGHT, 7, 3, "  7   "},
        {"left-aligned", LEFT, 7, 3, "7     "},
        {"too wide for its field", ZEROS, 123456, 5, "123456"},
        {"minus sign counts", ZEROS, -5, 3, "0-5   "},
        {"right-aligned negative", RIGHT, -42, 4, " -42  "},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(target, 0);
        if (c.how == ZEROS)
            zel_draw_number(target, &font, 16, 8, c.value, c.digits);
        if (c.how == RIGHT)
            zel_draw_number_right(target, &font, 16, 8, c.value, c.digits);
        if (c.how == LEFT)
            zel_draw_number_left(target, &font, 16, 8, c.value, c.digits);
        EXPECT_EQ(cells(target, 16, 8, 6), c.drawn);
    }
}

TEST_F(FontDrawTest, CentredTextStartsHalfItsLengthLeftOfTheMiddle)
{
    struct CASE {
        const char *text;
        int offset, start;
    };
    const CASE cases[] = {{"abc", 0, 152}, {"abcd", 0, 144}, {"abc", 8, 160}, {"x", 0, 160}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.text);
        clear_to_color(target, 0);
        zel_textout_center(target, &font, c.offset, 0, c.text);
        EXPECT_EQ(getpixel(target, c.start - 1, 0), 0);
        EXPECT_EQ(getpixel(target, c.start, 0), c.text[0]);
        zel_printf_center(target, &font, c.offset, 16, "%s", c.text);
        EXPECT_EQ(getpixel(target, c.start, 16), c.text[0]);
    }
}

TEST_F(FontDrawTest, TextModesAndHighCharacterCodes)
{
    zel_textout(target, &font, 0, 0, "\xc8z");
    EXPECT_EQ(cells(target, 0, 0, 2), "\xc8z");

    zel_text_mode(1);
    zel_text_color(99);
    zel_textout(target, &font, 0, 16, "ab");
    EXPECT_EQ(getpixel(target, 4, 17), 99);
    EXPECT_EQ(getpixel(target, 12, 17), 99);

    clear_to_color(target, 0);
    zel_text_mode(2);
    zel_textout(target, &font, 0, 0, "abc");
    zel_draw_number(target, &font, 0, 16, 42, 4);
    EXPECT_EQ(cells(target, 0, 0, 4), "    ");
    EXPECT_EQ(cells(target, 0, 16, 4), "    ");
}

TEST_F(FontDrawTest, FormattedTextIsTruncatedAndLongTextIsCut)
{
    zel_printf_truncated(target, &font, 0, 0, 3, "%s%d", "abcdef", 9);
    EXPECT_EQ(cells(target, 0, 0, 5), "abc  ");
    zel_printf(target, &font, 0, 16, "%d-%s", 12, "ok");
    EXPECT_EQ(cells(target, 0, 16, 6), "12-ok ");

    std::string huge(5000, 'q');
    zel_printf(target, &font, 0, 0, "%s", huge.c_str()); // must not overrun its buffer
    zel_printf_truncated(target, &font, 0, 0, 100000, "%s", huge.c_str());
    EXPECT_EQ(getpixel(target, 4, 1), 'q');
}

TEST_F(FontDrawTest, MultiLineTextIsClippedToTheTarget)
{
    // Lines are h + 1 = 9 pixels apart.
    zel_show_text(target, &font, 10, 10, "a\nb");
    EXPECT_EQ(getpixel(target, 10, 10), 'a');
    EXPECT_EQ(getpixel(target, 10, 19), 'b');
    EXPECT_EQ(getpixel(target, 18, 19), 0);

    // Lines above the top are counted but not drawn: from -11 the lines start at -11 (not
    // drawn), -2, 7, 16, 25 and 34 (its top six rows show); the one at 43 ends the text.
    clear_to_color(target, 0);
    zel_show_text(target, &font, 0, -11, "a\nb\ncd\ne\nf\ng\nh");
    EXPECT_EQ(getpixel(target, 0, 0), 'b');
    EXPECT_EQ(getpixel(target, 0, 7), 'c');
    EXPECT_EQ(getpixel(target, 8, 7), 'd');
    EXPECT_EQ(getpixel(target, 0, 16), 'e');
    EXPECT_EQ(getpixel(target, 0, 25), 'f');
    EXPECT_EQ(getpixel(target, 0, 39), 'g');

    // Characters past the right edge are skipped.
    clear_to_color(target, 0);
    zel_show_text(target, &font, 312, 0, "ab\nc");
    EXPECT_EQ(getpixel(target, 312, 0), 'a');
    EXPECT_EQ(getpixel(target, 312, 9), 'c');
}

TEST(FontMakeTest, BuiltInFontIsScaledIntoEveryGlyph)
{
    ZELFONT made{};
    create_zelfont(&made, 16, 8);
    EXPECT_EQ(made.w, 16);
    EXPECT_EQ(made.h, 8);
    int set = 0, other = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++) {
            int c = getpixel(made.glyph['H'], x, y);
            set += c == 15;
            other += c != 15 && c != 0;
        }
    EXPECT_GT(set, 8);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(getpixel(made.glyph[' '], 4, 4), 0);
    destroy_zelfont(&made);
}

TEST(FontNumberTest, ItoaWritesDecimalAndCounts)
{
    char buffer[12];
    EXPECT_EQ(my_itoa(-2147483647 - 1, buffer), 11);
    EXPECT_STREQ(buffer, "-2147483648");
    EXPECT_EQ(my_itoa(0, buffer), 1);
}

} // namespace
