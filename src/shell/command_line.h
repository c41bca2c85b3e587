// command_line.h -- the options the program takes: what each asks for, and the text of --help.
#pragma once

#include <cstdio>
#include <string>

// What the command line asks the program to do.
enum GM_COMMAND {
    GM_COMMAND_PLAY,        // no option: play
    GM_COMMAND_NOSOUND,     // "-nosound": play without sound
    GM_COMMAND_BANNER,      // "-v": the version banner in a message box, exit status 1
    GM_COMMAND_VERSION,     // "--version": the version on standard output, exit status 0
    GM_COMMAND_HELP,        // "--help": the options on standard output, exit status 0
    GM_COMMAND_REPLAY,      // "--replay FILE": plays the replay in the window, then ends
    GM_COMMAND_HOST,        // "--host[=PORT]": host an online game, then the menus
    GM_COMMAND_JOIN,        // "--join=HOST[:PORT]": join one, then the menus
    GM_COMMAND_BAD_ADDRESS, // "--host=" or "--join=" with what is no port or address: exit 2
    GM_COMMAND_UNKNOWN,     // anything else: said on standard error, exit status 2
};

// One option: its word, what it asks for, and its line in --help.
struct GM_OPTION {
    const char *word;
    GM_COMMAND command;
    const char *help;
};

// Every option the program knows, in the order --help lists them.
extern const GM_OPTION gm_options_table[];
extern const int gm_option_count;

// "gemlorn 1.35": the line --version prints.
extern const char *const gm_version_line;

// The host and port of --join, the port of --host (the default port when none is given).
extern char gm_command_host[256];
extern int gm_command_port;

// What the command line asks for. Only the first argument counts and its case does not
// matter; the words after it are left alone.
GM_COMMAND gm_read_command_line(int argc, char **argv);

// For "--replay FILE", the file's path made absolute from the working directory (the
// program moves to its own folder before it reads it); empty for any other command line.
std::string gm_replay_argument(int argc, char **argv);

// Writes the text of --help.
void gm_print_help(FILE *out);
