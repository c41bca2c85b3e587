// save_paths.cpp -- picks the folder of the settings and score files, and makes it on saving.
#include "store/save_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

const char *const gm_installed_mark = "installed";

namespace {

// Indexed by GM_SAVE_FILE.
constexpr const char *save_names[2] = {"gm.cfg", "gm.hs"};
constexpr const char *base_variables[2] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME"};
constexpr const char *base_defaults[2] = {".config", ".local/share"};
constexpr char game_folder[] = "gemlorn";

std::string save_paths[2];

// The working directory is the program's folder.
bool program_folder_is_players()
{
    return access(".", W_OK) == 0 && access(gm_installed_mark, F_OK) != 0;
}

// Only absolute paths count: a relative base folder is ignored, as for an unset one.
const char *absolute_env(const char *name)
{
    const char *value = std::getenv(name);
    return (value && value[0] == '/') ? value : nullptr;
}

std::string home_folder()
{
    if (const char *home = absolute_env("HOME"))
        return home;
    const passwd *entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// The player's folder for the file, with a trailing "/"; empty when there is no home either.
std::string player_folder(GM_SAVE_FILE file)
{
    if (const char *base = absolute_env(base_variables[file]))
        return std::string(base) + "/" + game_folder + "/";
    const std::string home = home_folder();
    if (home.empty())
        return {};
    return home + "/" + base_defaults[file] + "/" + game_folder + "/";
}

// mkdir -p of every folder in the path up to its last "/".
void make_folders(const std::string &path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

} // namespace

const char *gm_save_path(GM_SAVE_FILE file)
{
    std::string &path = save_paths[file];
    path = save_names[file];
    if (!program_folder_is_players()) {
        // With no home to go to, the plain name is left: the file is read if it is there,
        // and a save fails as it would have.
        const std::string folder = player_folder(file);
        if (!folder.empty())
            path = folder + save_names[file];
    }
    return path.c_str();
}

const char *gm_prepare_save_path(GM_SAVE_FILE file)
{
    const char *path = gm_save_path(file);
    if (path[0] == '/')
        make_folders(path);
    return path;
}

std::string gm_replay_path(const char *name, bool prepare)
{
    const std::string scores = prepare ? gm_prepare_save_path(GM_SCORES_FILE)
                                       : gm_save_path(GM_SCORES_FILE);
    const size_t slash = scores.rfind('/');
    const std::string folder =
        (slash == std::string::npos ? std::string() : scores.substr(0, slash + 1)) + "replays";
    if (prepare)
        mkdir(folder.c_str(), 0700);
    return folder + "/" + name;
}
