// read_back_test.cpp -- the big menu fonts read as what they say: every menu label, help line
// and credits line is drawn in them and read back by a text-recognition program (tesseract),
// and no two glyphs of a font look the same.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu/credits.h"
#include "menu/front_fixture.h"
#include "menu/menu.h"
#include "menu/menu_tree.h"

namespace {

constexpr int SCALE = 5; // tesseract wants letters some 40 pixels high
constexpr int PAD = 64;  // blank border round a line, in scaled pixels

struct SHOWN_TEXT {
    std::string what; // where the text comes from, for the failure message
    std::string text;
};

// Everything the menus and the credits show: labels, help lines, credits headings and names.
std::vector<SHOWN_TEXT> labels, other_lines;

void collect_texts()
{
    labels.clear();
    other_lines.clear();
    for (int m = 0; m < MENU_COUNT; m++)
        for (int i = 0; i < gm_menu[m].item_count; i++) {
            const GM_MENU_ITEM &item = gm_menu[m].items[i];
            const std::string where = "menu " + std::to_string(m) + " item " + std::to_string(i);
            labels.push_back({where + " label", item.label});
            if (item.help[0])
                other_lines.push_back({where + " help", item.help});
        }
    build_credit_list();
    for (int s = 0; s < credits.count; s++) {
        other_lines.push_back({"credits heading", credits.credit[s].title.text});
        for (int n = 0; n < credits.credit[s].name_count; n++)
            other_lines.push_back({"credits name", credits.credit[s].name[n].text});
    }
}

double luminance(const RGB &c) { return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 63.0; }

// Blurs a grey picture of w x h with a Gaussian of the given spread, rows then columns, so
// the scaled-up pixels read as the smooth letters the recogniser was trained on.
void blur(std::vector<double> &grey, int w, int h, double sigma)
{
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; i++)
        sum += kernel[i + r] = std::exp(-i * i / (2 * sigma * sigma));
    for (double &k : kernel)
        k /= sum;
    std::vector<double> pass(grey.size());
    for (int step : {1, w}) {
        const int length = step == 1 ? w : h;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const int along = step == 1 ? x : y;
                double v = 0;
                for (int i = -r; i <= r; i++) {
                    const int at = std::clamp(along + i, 0, length - 1) - along;
                    v += kernel[i + r] * grey[static_cast<size_t>(y * w + x + at * step)];
                }
                pass[static_cast<size_t>(y * w + x)] = v;
            }
        grey.swap(pass);
    }
}

// The text in the font over the menu background, as black letters on white (as the
// recogniser reads best), scaled up and smoothed with a blank border; written as a binary
// PGM picture.
void write_line_picture(const std::string &path, ZELFONT *font, const std::string &text,
                        double background)
{
    const int w = font->w * static_cast<int>(text.size()), h = font->h;
    BITMAP *ink = create_bitmap(w, h);
    clear_to_color(ink, 0);
    zel_textout(ink, font, 0, 0, text.c_str());
    const int pw = w * SCALE + 2 * PAD, ph = h * SCALE + 2 * PAD;
    std::vector<double> grey(static_cast<size_t>(pw) * ph, 1.0);
    for (int y = 0; y < h * SCALE; y++)
        for (int x = 0; x < w * SCALE; x++) {
            const int c = getpixel(ink, x / SCALE, y / SCALE);
            // The letters' fill, clearly lighter than the background, is what an eye picks
            // out; the dark outline and shadow melt into the background.
            const bool letter = c && luminance(screen_palette[c]) > background + 0.15;
            grey[static_cast<size_t>(y + PAD) * pw + x + PAD] = letter ? 0.0 : 1.0;
        }
    destroy_bitmap(ink);
    blur(grey, pw, ph, SCALE / 2.0);
    std::vector<unsigned char> bytes(grey.size());
    for (size_t i = 0; i < grey.size(); i++)
        bytes[i] = static_cast<unsigned char>(std::lround(255 * std::clamp(grey[i], 0.0, 1.0)));
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << pw << " " << ph << "\n255\n";
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Runs of white space become one space; none at either end.
std::string tidy(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Characters to change to turn a into b (edit distance).
int distance(const std::string &a, const std::string &b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); j++)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); i++) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); j++) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Reads every text as one line in its own picture, with one run of the recogniser over a
// list of the pictures; its pages come back separated by form feeds.
std::vector<std::string> read_back(ZELFONT *font, const std::vector<SHOWN_TEXT> &texts,
                                   const std::string &dir, double background)
{
    std::filesystem::create_directories(dir);
    std::ofstream list(dir + "/pictures.txt");
    for (size_t i = 0; i < texts.size(); i++) {
        const std::string path = dir + "/line" + std::to_string(i) + ".pgm";
        write_line_picture(path, font, texts[i].text, background);
        list << path << "\n";
    }
    list.close();
    // One thread: the test command runs many tests at once.
    const std::string command = "OMP_THREAD_LIMIT=1 tesseract " + dir + "/pictures.txt " + dir +
                                "/read --psm 7 -l eng --dpi 300 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "tesseract (scripts/deps.sh test installs it)";
    std::ifstream in(dir + "/read.txt");
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> pages;
    std::string page;
    for (char c : all.str()) {
        if (c == '\f') {
            pages.push_back(tidy(page));
            page.clear();
        } else {
            page += c;
        }
    }
    if (pages.size() < texts.size())
        pages.push_back(tidy(page)); // no feed after the last
    return pages;
}

struct READ_BACK_CASE {
    const char *font_name;
    const char *tag; // names the folder of its pictures
    ZELFONT *font;
};

class FontsReadBack : public FrontEndTest {
protected:
    std::string dir;
    double background = 0; // mean luminance of the menu picture where items stand
    void SetUp() override
    {
        FrontEndTest::SetUp();
        initialize_menus();
        collect_texts();
        char pattern[] = "/tmp/gemlorn-read-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        double sum = 0;
        int n = 0;
        for (int y = 100; y < 226; y++)
            for (int x = 0; x < 320; x++, n++)
                sum += luminance(screen_palette[getpixel(gm_menu_bg_image, x, y)]);
        background = sum / n;
    }
    void TearDown() override
    {
        if (!std::getenv("GEMLORN_KEEP_READ_BACK"))
            std::filesystem::remove_all(dir);
        FrontEndTest::TearDown();
    }
};

// A menu is drawn in a selected and an unselected font, and every label may be either.
TEST_F(FontsReadBack, EveryMenuLabelHelpLineAndCreditReadsAsWritten)
{
    const READ_BACK_CASE cases[] = {{"selected items", "-selected", &gm_big_menu_font},
                                    {"other items", "-other", &gm_big_menu_font_un}};
    for (const READ_BACK_CASE &c : cases) {
        SCOPED_TRACE(c.font_name);
        const std::vector<std::string> read =
            read_back(c.font, labels, dir + "/labels" + c.tag, background);
        ASSERT_EQ(read.size(), labels.size());
        for (size_t i = 0; i < labels.size(); i++)
            EXPECT_EQ(lower(read[i]), lower(labels[i].text)) << labels[i].what;
        // Longer lines, where the recogniser's guesses at spacing weigh more: read with at
        // most one character in ten wrong ("Play a 1 Player Game" comes back "Play ai ...").
        const std::vector<std::string> lines =
            read_back(c.font, other_lines, dir + "/lines" + c.tag, background);
        ASSERT_EQ(lines.size(), other_lines.size());
        for (size_t i = 0; i < other_lines.size(); i++) {
            const std::string want = lower(other_lines[i].text);
            EXPECT_LE(distance(lower(lines[i]), want) * 10, static_cast<int>(want.size()))
                << other_lines[i].what << ": \"" << other_lines[i].text << "\" read as \""
                << lines[i] << "\"";
        }
    }
}

// Pixels where two glyphs differ in ink (the letters' fill; outline and shadow follow it).
int ink_difference(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            n += (luminance(screen_palette[getpixel(a, x, y)]) > 0.1) !=
                 (luminance(screen_palette[getpixel(b, x, y)]) > 0.1);
    return n;
}

constexpr const char *menu_font_names_for_trace[6] = {
    "selected", "unselected", "red", "green", "red unselected", "green unselected"};

TEST_F(FrontEndTest, NoTwoGlyphsOfABigFontAreAlike)
{
    ZELFONT *fonts[] = {&gm_big_menu_font,        &gm_big_menu_font_un,
                        &gm_big_menu_font_red,    &gm_big_menu_font_green,
                        &gm_big_menu_font_red_un, &gm_big_menu_font_green_un};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(menu_font_names_for_trace[i]);
        ZELFONT *f = fonts[i];
        for (int a = 33; a < 127; a++) {
            EXPECT_GE(ink_difference(f->glyph[a], f->glyph[' ']), 4)
                << char(a) << " is all but blank";
            for (int b = a + 1; b < 127; b++)
                // Four pixels at least: a glance tells a glyph from its neighbour (l, 1, I, |).
                EXPECT_GE(ink_difference(f->glyph[a], f->glyph[b]), 4)
                    << char(a) << " and " << char(b);
        }
    }
}

} // namespace
