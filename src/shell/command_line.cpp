// command_line.cpp -- the table of options, the reading of the first argument and --help.
#include "shell/command_line.h"

#include <strings.h>
#include <unistd.h>

#ifndef GM_VERSION
#define GM_VERSION "1.35"
#endif

const GM_OPTION gm_options_table[] = {
    {"-nosound", GM_COMMAND_NOSOUND, "play without sound"},
    {"-v", GM_COMMAND_BANNER, "show the version in a message box and end (exit status 1)"},
    {"--version", GM_COMMAND_VERSION, "print the version and end"},
    {"--help", GM_COMMAND_HELP, "print these options and end"},
    {"--replay", GM_COMMAND_REPLAY, "FILE: play the replay FILE in the window, then end"},
};
const int gm_option_count = sizeof gm_options_table / sizeof gm_options_table[0];

const char *const gm_version_line = "gemlorn " GM_VERSION;

GM_COMMAND gm_read_command_line(int argc, char **argv)
{
    if (argc < 2)
        return GM_COMMAND_PLAY;
    for (int i = 0; i < gm_option_count; i++)
        if (strcasecmp(argv[1], gm_options_table[i].word) == 0)
            return gm_options_table[i].command;
    return GM_COMMAND_UNKNOWN;
}

std::string gm_replay_argument(int argc, char **argv)
{
    if (gm_read_command_line(argc, argv) != GM_COMMAND_REPLAY || argc < 3 || !argv[2][0])
        return {};
    if (argv[2][0] == '/')
        return argv[2];
    char here[4096];
    if (!getcwd(here, sizeof here))
        return argv[2];
    return std::string(here) + "/" + argv[2];
}

void gm_print_help(FILE *out)
{
    std::fprintf(out, "Usage: gemlorn [OPTION]\n"
                      "       gemlorn --replay FILE\n"
                      "A falling-gem puzzle game for one or two players.\n\n"
                      "Only the first option counts, in upper or lower case:\n");
    for (int i = 0; i < gm_option_count; i++)
        std::fprintf(out, "  %-11s %s\n", gm_options_table[i].word, gm_options_table[i].help);
}
