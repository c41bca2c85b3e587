// startup_test.cpp -- the command line's switches and the move into the program's folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

// The words after the program's name, as the program is given them.
struct ARGS {
    std::vector<std::string> words;
    // These point into the strings of words, so a copied ARGS would still point at the strings of
    // the one it was copied from.
    std::vector<char *> argv;
    explicit ARGS(std::vector<std::string> args) : words{"/opt/game/gemlorn"}
    {
        words.insert(words.end(), args.begin(), args.end());
        // The pointers are taken after the last insert: growing the vector moves its strings, and
        // a short one such as -v may keep its characters inside the string object itself.
        for (std::string &w : words)
            argv.push_back(&w[0]);
        // Ends the list as main's argv ends. argc() leaves it out, so the single word -v gives an
        // argc of 2 and three entries here.
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
};

TEST(CommandLine, OnlyTheFirstArgumentCountsInAnyCase)
{
    struct Case {
        std::vector<std::string> args; // after the program name
        GM_COMMAND command;
    };
    // Words are matched whole: -nosoun and -nosounds are both unknown. An empty word is unknown
    // too, while no word at all means play.
    const Case cases[] = {
        {{}, GM_COMMAND_PLAY},
        {{"-nosound"}, GM_COMMAND_NOSOUND},
        {{"-NOSOUND"}, GM_COMMAND_NOSOUND},
        {{"-Nosound"}, GM_COMMAND_NOSOUND},
        {{"-NoSound"}, GM_COMMAND_NOSOUND},
        {{"-nosound", "-v"}, GM_COMMAND_NOSOUND}, // the banner is not shown
        {{"-nosound", "extra", "words"}, GM_COMMAND_NOSOUND},
        {{"-nosound", "--bogus"}, GM_COMMAND_NOSOUND},
        {{"-v"}, GM_COMMAND_BANNER},
        {{"-V", "-nosound"}, GM_COMMAND_BANNER},
        {{"--version"}, GM_COMMAND_VERSION},
        {{"--VERSION"}, GM_COMMAND_VERSION},
        {{"--help"}, GM_COMMAND_HELP},
        {{"--help", "--version"}, GM_COMMAND_HELP},
        {{"nosound"}, GM_COMMAND_UNKNOWN},
        {{"--nosound"}, GM_COMMAND_UNKNOWN},
        {{"-nosounds"}, GM_COMMAND_UNKNOWN},
        {{"-nosoun"}, GM_COMMAND_UNKNOWN},
        {{"-x", "-nosound"}, GM_COMMAND_UNKNOWN},
        {{"-version"}, GM_COMMAND_UNKNOWN},
        {{"--v"}, GM_COMMAND_UNKNOWN},
        {{"-h"}, GM_COMMAND_UNKNOWN},
        {{""}, GM_COMMAND_UNKNOWN},
    };
    for (const Case &c : cases) {
        ARGS a(c.args);
        EXPECT_EQ(gm_read_command_line(a.argc(), a.argv.data()), c.command)
            << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

TEST(CommandLine, OnlineOptionsGiveTheirHostAndPort)
{
    struct Case {
        const char *arg;
        GM_COMMAND command;
        const char *host; // for --join
        int port;         // when the command is HOST or JOIN
    };
    // 7625 is the port when none is given. Ports run from 1 to 65535, so 0 and 65536 are refused;
    // the number of twenty digits is too large for 64 bits and must not wrap into the range. Rows
    // that expect neither HOST nor JOIN carry "" and 0 as fillers that are not compared.
    const Case cases[] = {
        {"--host", GM_COMMAND_HOST, "", 7625},
        {"--HOST", GM_COMMAND_HOST, "", 7625},
        {"--host=7000", GM_COMMAND_HOST, "", 7000},
        {"--host=1", GM_COMMAND_HOST, "", 1},
        {"--host=65535", GM_COMMAND_HOST, "", 65535},
        {"--host=0", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--host=65536", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--host=-5", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--host=+5", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--host=12ab", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--host=", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--host=99999999999999999999", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--hostx", GM_COMMAND_UNKNOWN, "", 0},
        {"--host[=PORT]", GM_COMMAND_UNKNOWN, "", 0},
        {"--join=127.0.0.1", GM_COMMAND_JOIN, "127.0.0.1", 7625},
        {"--join=127.0.0.1:17601", GM_COMMAND_JOIN, "127.0.0.1", 17601},
        {"--JOIN=localhost:9", GM_COMMAND_JOIN, "localhost", 9},
        {"--join=", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--join=host:0", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--join=:7625", GM_COMMAND_BAD_ADDRESS, "", 0},
        {"--join", GM_COMMAND_UNKNOWN, "", 0},
        {"--join=HOST[:PORT]", GM_COMMAND_BAD_ADDRESS, "", 0},
    };
    for (const Case &c : cases) {
        ARGS a({c.arg});
        // The host is handed back in a global, so it is cleared to keep one row's host from
        // passing for the next row's.
        gm_command_host[0] = '\0';
        const GM_COMMAND got = gm_read_command_line(a.argc(), a.argv.data());
        EXPECT_EQ(got, c.command) << c.arg;
        if (got == GM_COMMAND_HOST || got == GM_COMMAND_JOIN) {
            EXPECT_EQ(gm_command_port, c.port) << c.arg;
            EXPECT_STREQ(gm_command_host, c.host) << c.arg;
        }
    }
}

TEST(CommandLine, NosoundSwitchesSoundOffAndPlayLeavesItOn)
{
    for (auto [args, want] : {std::pair{std::vector<std::string>{"-NoSound"}, 1},
                              std::pair{std::vector<std::string>{}, 0}}) {
        ARGS a(args);
        // The first round leaves 1 here, which would fail the second, where no switch is given and
        // 0 is expected.
        nosound = 0;
        gm_check_args(a.argc(), a.argv.data());
        EXPECT_EQ(nosound, want);
    }
    nosound = 0;
}

TEST(CommandLine, UnknownOptionIsNamedAndEndsWithStatusTwo)
{
    ARGS a({"--bogus"});
    // The call runs in a child process, so its exit does not end the test program; the text is
    // matched against what the child wrote to stderr.
    EXPECT_EXIT(gm_check_args(a.argc(), a.argv.data()), testing::ExitedWithCode(2),
                "unknown option '--bogus'");
}

// Runs each test from a fresh folder and returns to where it was afterwards.
struct ProgramDir : testing::Test {
    char old_dir[PATH_MAX]{};
    std::string dir;
    void SetUp() override
    {
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        // A writable array, because mkdtemp puts the chosen name in place of the X's.
        char pattern[] = "/tmp/gm_startup_test_XXXXXX";
        dir = mkdtemp(pattern);
        ASSERT_EQ(mkdir((dir + "/game").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((dir + "/elsewhere").c_str(), 0700), 0);
        // Starting in a sibling of game lets the tests tell a move (/game) from no move
        // (/elsewhere).
        ASSERT_EQ(chdir((dir + "/elsewhere").c_str()), 0);
    }
    void TearDown() override
    {
        // The working folder belongs to the whole process, so it is put back for later tests, and
        // before the folder it stood in is removed.
        EXPECT_EQ(chdir(old_dir), 0);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    static std::string cwd()
    {
        char here[PATH_MAX]{};
        return getcwd(here, sizeof here) ? here : "";
    }
};

TEST_F(ProgramDir, AFullProgramPathGivesItsFolder)
{
    gm_enter_program_dir((dir + "/game/gemlorn").c_str());
    EXPECT_EQ(cwd(), dir + "/game");
}

TEST_F(ProgramDir, ARelativeProgramPathIsTakenFromTheWorkingFolder)
{
    // From elsewhere, ".." is dir, so this path leads to dir/game.
    gm_enter_program_dir("../game/gemlorn");
    EXPECT_EQ(cwd(), dir + "/game");
}

TEST_F(ProgramDir, AMissingFolderLeavesTheWorkingFolder)
{
    gm_enter_program_dir((dir + "/nowhere/gemlorn").c_str());
    EXPECT_EQ(cwd(), dir + "/elsewhere");
}

TEST_F(ProgramDir, ABareNameGivesTheFolderOfTheRunningProgram)
{
    char self[PATH_MAX]{};
    // readlink writes no terminating zero, so the string below is built from the length n.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string expected(self, static_cast<size_t>(n));
    // Cuts at the last slash: /a/b/test becomes /a/b. The running program here is the test itself,
    // so its own folder is expected, not elsewhere.
    expected.erase(expected.rfind('/'));
    gm_enter_program_dir("gemlorn");
    EXPECT_EQ(cwd(), expected);
}

} // namespace
