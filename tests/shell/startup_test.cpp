// startup_test.cpp -- the command line's switches and the move into the program's folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/startup.h"

namespace {

TEST(CommandLine, OnlyTheFirstArgumentSwitchesSoundOff)
{
    struct Case {
        std::vector<std::string> args; // after the program name
        int nosound;
    };
    const Case cases[] = {
        {{}, 0},
        {{"-nosound"}, 1},
        {{"-NOSOUND"}, 1},
        {{"-Nosound"}, 1},
        {{"-NoSound"}, 1},
        {{"-nosound", "-v"}, 1}, // the banner is not shown: only the first argument counts
        {{"-nosound", "extra", "words"}, 1},
        {{"nosound"}, 0},
        {{"--nosound"}, 0},
        {{"-nosounds"}, 0},
        {{"-nosoun"}, 0},
        {{"-x", "-nosound"}, 0},
        {{""}, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::string> words = {"/opt/game/gemlorn"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        nosound = 0;
        gm_check_args(static_cast<int>(words.size()), argv.data());
        EXPECT_EQ(nosound, c.nosound) << (c.args.empty() ? "(none)" : c.args[0]);
    }
    nosound = 0;
}

// Runs each test from a fresh folder and returns to where it was afterwards.
struct ProgramDir : testing::Test {
    char old_dir[PATH_MAX]{};
    std::string dir;
    void SetUp() override
    {
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        char pattern[] = "/tmp/gm_startup_test_XXXXXX";
        dir = mkdtemp(pattern);
        ASSERT_EQ(mkdir((dir + "/game").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((dir + "/elsewhere").c_str(), 0700), 0);
        ASSERT_EQ(chdir((dir + "/elsewhere").c_str()), 0);
    }
    void TearDown() override
    {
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
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string expected(self, static_cast<size_t>(n));
    expected.erase(expected.rfind('/'));
    gm_enter_program_dir("gemlorn");
    EXPECT_EQ(cwd(), expected);
}

} // namespace
