// extra_settings.cpp -- reading and writing gemlorn.conf: known keys into gm_extra, the
// lines it does not know kept as they were.
#include "store/extra_settings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/config.h"
#include "store/save_paths.h"
#include "store/saved_file.h"

GM_EXTRA_SETTINGS gm_extra = gm_default_extra;

namespace {

constexpr char file_name[] = "gemlorn.conf";
constexpr size_t MAX_LINE = 1024;    // a longer line is not a setting: dropped
constexpr size_t MAX_KEPT = 256;     // lines kept from a file, the rest dropped
constexpr long MAX_FILE = 64 * 1024; // read no further than this

// The names each value of player2 is written and read as.
constexpr const char *player2_names[PLAYER2_CHOICES] = {"human", "easy", "normal", "hard"};

std::vector<std::string> kept_lines;
std::string path;

std::string trim(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "full", or a whole multiple of the window from 3 up, written in plain digits.
void take_screen_mode(const std::string &value)
{
    if (value == "full") {
        gm_extra.screen_mode = GM_SCREEN_FULL;
        return;
    }
    if (value.empty() || value.size() > 2 ||
        value.find_first_not_of("0123456789") != std::string::npos)
        return;
    const int n = std::stoi(value);
    if (n >= 3 && n <= GM_SCREEN_MAX_SCALE)
        gm_extra.screen_mode = n;
}

std::string screen_mode_line()
{
    const int m = gm_extra.screen_mode;
    if (m == GM_SCREEN_FULL)
        return "screen = full\n";
    if (m >= 3 && m <= GM_SCREEN_MAX_SCALE)
        return "screen = " + std::to_string(m) + "\n";
    return {};
}

// Known keys take their value; true when the line was one of them, good or bad.
bool take_setting(const std::string &key, const std::string &value)
{
    if (key == "screen") {
        take_screen_mode(value);
        return true;
    }
    if (key != "player2")
        return false;
    for (int i = 0; i < PLAYER2_CHOICES; i++)
        if (value == player2_names[i])
            gm_extra.player2 = i;
    return true;
}

// A known key takes its value; any other line is kept, unless it could not be written back
// as a line of text.
void take_line(const std::string &line)
{
    const size_t eq = line.find('=');
    if (eq != std::string::npos &&
        take_setting(trim(line.substr(0, eq)), trim(line.substr(eq + 1))))
        return;
    if (line.find('\0') == std::string::npos && kept_lines.size() < MAX_KEPT)
        kept_lines.push_back(line);
}

std::string file_text()
{
    const int p2 = gm_extra.player2 >= 0 && gm_extra.player2 < PLAYER2_CHOICES ? gm_extra.player2
                                                                               : 0;
    std::string text = std::string("player2 = ") + player2_names[p2] + "\n" + screen_mode_line();
    for (const std::string &line : kept_lines)
        text += line + "\n";
    return text;
}

} // namespace

const char *gm_extra_settings_path(bool for_writing)
{
    path = for_writing ? gm_prepare_save_path(GM_SETTINGS_FILE) : gm_save_path(GM_SETTINGS_FILE);
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + file_name;
    return path.c_str();
}

int gm_load_extra_settings(const char *filename)
{
    gm_extra = gm_default_extra;
    kept_lines.clear();
    std::FILE *f = std::fopen(filename, "rb");
    if (!f)
        return 0;
    std::string line;
    bool too_long = false;
    long read = 0;
    for (int c = 0; c != EOF;) {
        c = read < MAX_FILE ? std::fgetc(f) : EOF;
        read++;
        if (c != '\n' && c != EOF) {
            too_long = too_long || line.size() >= MAX_LINE;
            if (!too_long)
                line += static_cast<char>(c);
            continue;
        }
        if (!too_long && !(c == EOF && line.empty()))
            take_line(line);
        line.clear();
        too_long = false;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? 0 : 1;
}

int gm_save_extra_settings(const char *filename)
{
    const std::string text = file_text();
    return gm_replace_file(filename, static_cast<long>(text.size()), [&](PACKFILE *f) {
        pack_fwrite(text.data(), static_cast<long>(text.size()), f);
    });
}
