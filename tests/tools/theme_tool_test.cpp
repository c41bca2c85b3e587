// theme_tool_test.cpp -- the theme tool: unpacking and packing every shipped theme gives
// back its bytes, and damaged files or folders are refused with a message, never a crash.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string game_dir()
{
    const char *d = std::getenv("GAME_DIR");
    return d ? d : "game";
}

std::vector<char> bytes_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string &path, const std::vector<char> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RUN {
    int status;      // exit status, or -1 when the tool died of a signal
    std::string err; // what it wrote on stderr
};

// Runs the tool with the arguments and reports how it ended.
RUN run_tool(const std::string &args, const std::string &scratch)
{
    const std::string err = scratch + "/stderr.txt";
    const std::string cmd = "'" + game_dir() + "/gemlorn-theme' " + args + " 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    const std::vector<char> e = bytes_of(err);
    RUN r{-1, std::string(e.begin(), e.end())};
    if (WIFEXITED(raw))
        r.status = WEXITSTATUS(raw);
    return r;
}

class ToolsThemeTool : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/gemlorn-theme-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        scratch = name;
    }
    void TearDown() override { std::system(("rm -rf '" + scratch + "'").c_str()); }
    std::string scratch;
};

} // namespace

TEST_F(ToolsThemeTool, UnpackThenPackGivesBackEveryShippedTheme)
{
    for (const char *theme : {"gm.gtz", "cavern.gtz", "aurora.gtz"}) {
        SCOPED_TRACE(theme);
        const std::string original = game_dir() + "/" + theme, dir = scratch + "/" + theme + ".d",
                          again = scratch + "/" + theme;
        RUN u = run_tool("unpack '" + original + "' '" + dir + "'", scratch);
        ASSERT_EQ(u.status, 0) << u.err;
        RUN p = run_tool("pack '" + dir + "' '" + again + "'", scratch);
        ASSERT_EQ(p.status, 0) << p.err;
        const std::vector<char> a = bytes_of(original), b = bytes_of(again);
        EXPECT_GT(a.size(), 845u);
        EXPECT_TRUE(a == b) << "sizes " << a.size() << " and " << b.size();
        struct stat st;
        EXPECT_NE(stat((again + ".part").c_str(), &st), 0);
    }
}

TEST_F(ToolsThemeTool, TiledThemeUnpacksToTilesAndMap)
{
    const std::string dir = scratch + "/cavern";
    ASSERT_EQ(run_tool("unpack '" + game_dir() + "/cavern.gtz' '" + dir + "'", scratch).status, 0);
    struct stat st;
    EXPECT_EQ(stat((dir + "/tiles.pcx").c_str(), &st), 0);
    EXPECT_EQ(stat((dir + "/map.txt").c_str(), &st), 0);
    EXPECT_NE(stat((dir + "/background.pcx").c_str(), &st), 0);
}

TEST_F(ToolsThemeTool, RefusesDamagedThemeFiles)
{
    const std::vector<char> good = bytes_of(game_dir() + "/gm.gtz");
    ASSERT_GT(good.size(), 2000u);
    struct CASE {
        const char *name;
        std::vector<char> bytes;
    };
    std::vector<char> magic = good, truncated(good.begin(), good.begin() + good.size() / 2),
                      tail = good, header(good.begin(), good.begin() + 100), huge = good,
                      bright = good, riff = good, sounds_cut = good;
    magic[0] = 'X';
    tail.push_back(0);
    huge[5] = huge[6] = '\xff'; // a screen 65535 pixels wide
    bright[9] = 64;             // the red of colour 0 above 63: the loader holds it at 63
    // gm.gtz: 320 x 240 raw background, 16 x 16 blocks, 8 x 8 font, no map; the sounds
    // start after the map size. The first WAV's RIFF length field is ignored by the
    // reader, so a changed one would not come back.
    const size_t sounds = 845 + 14 * 16 * 16 + 2 + 320 * 240 + 6 + 256 * 8 * 8 + 2;
    ASSERT_EQ(good[sounds], 1);
    riff[sounds + 1 + 4] ^= 1;
    // A present sound cut to ten bytes and nothing after it: as long as eleven silent
    // sounds, but not made of them.
    sounds_cut.resize(sounds + 11);
    const CASE cases[] = {
        {"wrong magic", magic},          {"cut in half", truncated},
        {"trailing byte", tail},         {"only a header", header},
        {"absurd size", huge},           {"empty", {}},
        {"palette above 63", bright},    {"changed RIFF length", riff},
        {"sound cut short", sounds_cut},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = scratch + "/bad.gtz", out = scratch + "/out";
        write_bytes(file, c.bytes);
        RUN r = run_tool("unpack '" + file + "' '" + out + "'", scratch);
        EXPECT_GT(r.status, 0);
        EXPECT_NE(r.err.find("gemlorn-theme:"), std::string::npos) << r.err;
        struct stat st;
        EXPECT_NE(stat(out.c_str(), &st), 0); // nothing is written from a refused file
    }
    RUN missing = run_tool("unpack '" + scratch + "/none.gtz' '" + scratch + "/out'", scratch);
    EXPECT_GT(missing.status, 0);
}

TEST_F(ToolsThemeTool, RefusesBrokenFolders)
{
    const std::string base = scratch + "/base";
    ASSERT_EQ(run_tool("unpack '" + game_dir() + "/cavern.gtz' '" + base + "'", scratch).status, 0);
    struct CASE {
        const char *name;
        std::string spoil; // shell command run in the folder copy
    } cases[] = {
        {"no manifest", "rm theme.txt"},
        {"no blocks", "rm blocks.pcx"},
        {"blocks of the wrong size", "sed -i 's/^block 16 16/block 16 17/' theme.txt"},
        {"a word for a number", "sed -i 's/^screen 320/screen wide/' theme.txt"},
        {"a missing key", "sed -i '/^banner/d' theme.txt"},
        {"a map cell past the tiles", "sed -i '1s/^[0-9]*/40/' map.txt"},
        {"a short map", "sed -i '$d' map.txt"},
        {"a sound that is not a WAV", "echo noise > land.wav"},
        {"a sound that is a folder", "rm land.wav && mkdir land.wav"},
        {"a font sheet that is not a picture", "echo nothing > font.pcx"},
        {"a screen the game refuses", "sed -i 's/^screen .*/screen 4096 4096/' theme.txt"},
        {"a well left of the screen", "sed -i 's/^well .*/well -1 16 208 16/' theme.txt"},
        {"a well past the right edge", "sed -i 's/^well .*/well 16 16 225 16/' theme.txt"},
        {"a key given twice", "echo 'screen 10 10' >> theme.txt"},
        {"a misspelt key", "echo 'banenr 1 2' >> theme.txt"},
        {"a sign without digits", "sed -i 's/^screen 320/screen -/' theme.txt"},
        {"a number too large for any field",
         "sed -i 's/^clock [0-9]*/clock 99999999999999999999/' theme.txt"},
        {"a line too long to read", "printf 'clock%0600d 4\\n' 0 >> theme.txt"},
        {"a map word that is not a number", "sed -i '1s/^[0-9]*/x/' map.txt"},
        {"a map number too large for an int", "sed -i '1s/^[0-9]*/99999999999/' map.txt"},
        {"a map number too many", "echo 1 >> map.txt"},
        {"a picture header claiming 65536 x 65536",
         "printf '\\377\\377\\377\\377' | dd of=font.pcx bs=1 seek=8 conv=notrunc 2>/dev/null"},
        {"a picture of three planes",
         "printf '\\3' | dd of=blocks.pcx bs=1 seek=65 conv=notrunc 2>/dev/null"},
        {"a picture line length below its width",
         "printf '\\1\\0' | dd of=font.pcx bs=1 seek=66 conv=notrunc 2>/dev/null"},
        {"a picture cut short", "head -c 300 tiles.pcx > cut && mv cut tiles.pcx"},
        {"blocks without their palette", "head -c -769 blocks.pcx > cut && mv cut blocks.pcx"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = scratch + "/spoilt", out = scratch + "/out.gtz";
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && cp -r '" + base + "' '" + dir +
                               "' && cd '" + dir + "' && " + c.spoil)
                                  .c_str()),
                  0);
        RUN r = run_tool("pack '" + dir + "' '" + out + "'", scratch);
        EXPECT_GT(r.status, 0);
        EXPECT_NE(r.err.find("gemlorn-theme:"), std::string::npos) << r.err;
        struct stat st;
        EXPECT_NE(stat(out.c_str(), &st), 0); // no half-made theme is left behind
    }
}

// A pack whose write fails says so and leaves no theme file, nor its scratch copy.
TEST_F(ToolsThemeTool, PackThatCannotWriteLeavesNoTheme)
{
    const std::string dir = scratch + "/base", out = scratch + "/out.gtz";
    ASSERT_EQ(run_tool("unpack '" + game_dir() + "/gm.gtz' '" + dir + "'", scratch).status, 0);
    struct CASE {
        const char *name;
        std::string prepare; // shell command run in the scratch folder
        std::string said;
    } cases[] = {
        {"the disk is full", "ln -s /dev/full out.gtz.part", "cannot write"},
        {"the scratch copy cannot be made", "mkdir out.gtz.part", "cannot write"},
        {"a folder stands where the theme goes", "mkdir out.gtz && touch out.gtz/x",
         "cannot write " + out},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(
            std::system(
                ("cd '" + scratch + "' && rm -rf out.gtz out.gtz.part && " + c.prepare).c_str()),
            0);
        RUN r = run_tool("pack '" + dir + "' '" + out + "'", scratch);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        struct stat st;
        EXPECT_FALSE(stat(out.c_str(), &st) == 0 && S_ISREG(st.st_mode));
        EXPECT_FALSE(lstat((out + ".part").c_str(), &st) == 0 && S_ISREG(st.st_mode));
    }
}

// An unpack whose write fails says so: each file of the folder is checked, the pictures too.
TEST_F(ToolsThemeTool, UnpackThatCannotWriteSaysSo)
{
    struct CASE {
        const char *name;
        const char *full; // the file of the folder that lies on a full disk
    } cases[] = {
        {"the manifest", "theme.txt"},
        {"a small picture", "blocks.pcx"},
        {"the map", "map.txt"},
        {"a sound", "land.wav"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = scratch + "/unpacked";
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir '" + dir + "' && ln -s /dev/full '" +
                               dir + "/" + c.full + "'")
                                  .c_str()),
                  0);
        RUN r = run_tool("unpack '" + game_dir() + "/cavern.gtz' '" + dir + "'", scratch);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string("cannot write ") + dir + "/" + c.full), std::string::npos)
            << r.err;
    }
}
