// save_paths_test.cpp -- where the settings and scores are kept: beside a program whose folder
// the player may write, else in the player's folders, never in the installed folder; the
// folders appear only on saving, and the settings go there and come back. A folder is
// installed when it holds the install's mark.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/config.h"
#include "store/save_paths.h"
#include "store/scores.h"
#include "support/test_files.h"

namespace {

// Runs each test inside a scratch game folder with a scratch home, then asks where the settings
// and score files would go. SetUp changes the working directory and environment, which belong to
// the whole process, and TearDown puts them back, so these tests cannot share a process with
// others running at the same time. The tests vary the install mark, the folder's permissions and
// the variables. gm_save_path is used where a path is only named, gm_prepare_save_path where the
// folder must exist before a save.
class SavePaths : public testing::Test {
protected:
    void SetUp() override
    {
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        old_dir = here;
        // mkdir below fails on a folder that already exists, so the root is named after the
        // running test to keep the fixtures apart.
        root = test_temp_path(testing::UnitTest::GetInstance()->current_test_info()->name());
        game = root + "/game";
        home = root + "/home";
        // The order matters: mkdir makes one level at a time, so root has to come before the two
        // folders inside it.
        for (const std::string &d : {root, game, home})
            ASSERT_EQ(mkdir(d.c_str(), 0755), 0) << d;
        ASSERT_EQ(chdir(game.c_str()), 0);
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char *value = std::getenv(name);
            // The text is copied because a later setenv may invalidate the pointer from getenv.
            // The flag keeps an unset variable apart from one set to an empty string, which the
            // text alone could not.
            saved_env.push_back({name, value ? value : "", value != nullptr});
        }
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        for (const ENV &e : saved_env) {
            if (e.set)
                setenv(e.name, e.value.c_str(), 1);
            else
                unsetenv(e.name);
        }
        ASSERT_EQ(chdir(old_dir.c_str()), 0);
    }

    struct ENV {
        const char *name;
        std::string value;
        bool set;
    };
    std::vector<ENV> saved_env;
    std::string old_dir, root, game, home;

    // Marks the game's folder as installed, as the install does, or takes the mark away.
    void mark_installed(bool installed)
    {
        const std::string mark = game + "/" + gm_installed_mark;
        if (!installed) {
            // The result is ignored on purpose: with no mark in place there is nothing to remove,
            // and that is the state wanted.
            unlink(mark.c_str());
            return;
        }
        FILE *f = std::fopen(mark.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
};

bool is_folder(const std::string &path)
{
    // stat follows links, so a link to a folder counts as one. A missing path gives false, which
    // lets the tests use this to show that nothing was created.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST_F(SavePaths, FolderTheFilesGoTo)
{
    const std::string link = root + "/game-link";
    ASSERT_EQ(symlink(game.c_str(), link.c_str()), 0);
    struct Case {
        const char *what;
        bool installed;  // the folder holds the install's mark
        std::string via; // the working directory the program runs in
        // Null means the variable is unset, while an empty string sets it to nothing; both lead to
        // the default folder under home.
        const char *config_home, *data_home;
        std::string settings, scores;
    };
    const Case cases[] = {
        {"a player's own copy keeps them beside the program", false, game, "/x/cfg", "/x/data",
         "gm.cfg", "gm.hs"},
        {"a copy reached through a link does too", false, link, nullptr, nullptr, "gm.cfg",
         "gm.hs"},
        {"the installed folder uses the player's base folders", true, game, "/x/cfg", "/x/data",
         "/x/cfg/gemlorn/gm.cfg", "/x/data/gemlorn/gm.hs"},
        {"without them, the defaults under the home folder", true, game, nullptr, nullptr,
         home + "/.config/gemlorn/gm.cfg", home + "/.local/share/gemlorn/gm.hs"},
        {"relative base folders are ignored", true, game, "rel/cfg", "",
         home + "/.config/gemlorn/gm.cfg", home + "/.local/share/gemlorn/gm.hs"},
        {"the installed folder is known through a link", true, link, "/x/cfg", nullptr,
         "/x/cfg/gemlorn/gm.cfg", home + "/.local/share/gemlorn/gm.hs"},
    };
    for (const Case &c : cases) {
        // The mark stays on disk from one case to the next, so it is set or removed each time.
        mark_installed(c.installed);
        ASSERT_EQ(chdir(c.via.c_str()), 0);
        for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", c.config_home},
                                   std::pair{"XDG_DATA_HOME", c.data_home}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(gm_save_path(GM_SETTINGS_FILE), c.settings) << c.what;
        EXPECT_EQ(gm_save_path(GM_SCORES_FILE), c.scores) << c.what;
    }
    // The loop asked for twelve paths, several of them under .config, yet that folder must still
    // be absent.
    EXPECT_FALSE(is_folder(home + "/.config")) << "reading makes no folder";
}

TEST_F(SavePaths, WithoutHomeVariableThePasswordEntryCounts)
{
    mark_installed(true);
    unsetenv("HOME");
    // The real user's entry names a real home folder, so this test only asks for the path and
    // saves nothing there.
    const passwd *entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(gm_save_path(GM_SETTINGS_FILE),
              std::string(entry->pw_dir) + "/.config/gemlorn/gm.cfg");
}

// Both paths as another user sees them, for root, whom no folder stops; else the paths.
std::string paths_as_player()
{
    if (geteuid() != 0)
        return std::string(gm_save_path(GM_SETTINGS_FILE)) + "|" + gm_save_path(GM_SCORES_FILE);
    // The child has its own copy of memory after the fork, so the paths come back through a pipe.
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        // The group is changed first: once the user is no longer root, the process may not change
        // its group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(1);
        const std::string paths = std::string(gm_save_path(GM_SETTINGS_FILE)) + "|" +
                                  gm_save_path(GM_SCORES_FILE);
        // _exit ends the child at once, without running the exit handlers and test clean-up it
        // inherited from the parent.
        _exit(write(pipe_ends[1], paths.data(), paths.size()) == static_cast<ssize_t>(paths.size())
                  ? 0
                  : 1);
    }
    // The parent's own writing end must be closed before the loop, or read would wait for ever
    // instead of seeing the end of the data.
    close(pipe_ends[1]);
    std::string got;
    char buffer[512];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<size_t>(n));
    close(pipe_ends[0]);
    waitpid(child, nullptr, 0);
    // A child that could not change user wrote nothing, so the result is empty and the caller's
    // comparison fails.
    return got;
}

TEST_F(SavePaths, ReadOnlyProgramFolderUsesThePlayersFolders)
{
    ASSERT_EQ(chmod(game.c_str(), 0555), 0);
    // An EXPECT lets the test go on after a failure, so the permissions below are still restored.
    EXPECT_EQ(paths_as_player(),
              home + "/.config/gemlorn/gm.cfg|" + home + "/.local/share/gemlorn/gm.hs");
    chmod(game.c_str(), 0755);
}

TEST_F(SavePaths, SavingMakesThePlayersFolderAndTheSettingsComeBack)
{
    mark_installed(true);
    // Neither fresh nor config exists yet, so preparing the path has to make several levels, not
    // just the last.
    const std::string base = home + "/fresh/config";
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    reset_options();
    gm_options.sound_volume = 37;
    ASSERT_EQ(gm_save_config(gm_prepare_save_path(GM_SETTINGS_FILE)), 1);
    struct stat st;
    ASSERT_EQ(stat((base + "/gemlorn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the player's folder is private";
    EXPECT_EQ(read_file_bytes(base + "/gemlorn/gm.cfg").size(),
              static_cast<size_t>(GM_CONFIG_SIZE));
    EXPECT_TRUE(read_file_bytes(game + "/gm.cfg").empty()) << "nothing beside the program";

    // Back to the defaults first, so that the 37 checked below can only have come from the file.
    reset_options();
    gm_load_config(gm_save_path(GM_SETTINGS_FILE));
    EXPECT_EQ(gm_options.sound_volume, 37);

    gm_prepare_save_path(GM_SCORES_FILE);
    EXPECT_TRUE(is_folder(home + "/.local/share/gemlorn"));
}

TEST_F(SavePaths, ScoresAfterAGameGoToThePlayersDataFolderAndComeBack)
{
    mark_installed(true);
    const std::string base = home + "/data";
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    gm_reset_scores();
    gm_scores.classic_score[0] = 123456;
    // No path is passed: the function picks the place itself, and the next two checks show which
    // one it picked.
    ASSERT_EQ(gm_exit_scores(&gm_scores), 1);
    EXPECT_EQ(read_file_bytes(base + "/gemlorn/gm.hs").size(), 5054u);
    EXPECT_TRUE(read_file_bytes(game + "/gm.hs").empty()) << "nothing beside the program";
    gm_destroy_scores(&gm_scores);

    GM_SCORES loaded{};
    ASSERT_EQ(gm_load_scores(&loaded, gm_save_path(GM_SCORES_FILE)), 1);
    EXPECT_EQ(loaded.classic_score[0], 123456);
    gm_destroy_scores(&loaded);
}

TEST_F(SavePaths, PlayersOwnCopyStillSavesBesideTheProgram)
{
    reset_options();
    // There is no mark and the folder is writable, so the path is the bare file name and lands in
    // the working directory, which SetUp made the game folder.
    gm_options.music_volume = 12;
    ASSERT_EQ(gm_save_config(gm_prepare_save_path(GM_SETTINGS_FILE)), 1);
    EXPECT_EQ(read_file_bytes(game + "/gm.cfg").size(), static_cast<size_t>(GM_CONFIG_SIZE));
    EXPECT_FALSE(is_folder(home + "/.config"));
}

} // namespace
