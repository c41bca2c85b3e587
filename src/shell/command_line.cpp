// command_line.cpp -- the table of options, the reading of the first argument and --help.
#include "shell/command_line.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "net/address.h"

#ifndef GM_VERSION
#define GM_VERSION "1.35"
#endif

// Words with '=' in them are patterns for --help: the exact match in gm_read_command_line passes
// over them, and read_host and read_join read what is really typed.
const GM_OPTION gm_options_table[] = {
    {"-nosound", GM_COMMAND_NOSOUND, "play without sound"},
    {"-v", GM_COMMAND_BANNER, "show the version in a message box and end (exit status 1)"},
    {"--version", GM_COMMAND_VERSION, "print the version and end"},
    {"--help", GM_COMMAND_HELP, "print these options and end"},
    {"--replay", GM_COMMAND_REPLAY, "FILE: play the replay FILE in the window, then end"},
    {"--host[=PORT]", GM_COMMAND_HOST, "host an online Battle Last Out at level 1 (port 7625)"},
    {"--join=HOST[:PORT]", GM_COMMAND_JOIN, "join the online game at HOST"},
};
const int gm_option_count = sizeof gm_options_table / sizeof gm_options_table[0];

const char *const gm_version_line = "gemlorn " GM_VERSION;

char gm_command_host[256] = "";
int gm_command_port = GM_DEFAULT_PORT;

static_assert(sizeof gm_command_host == GM_HOST_NAME_MAX + 1, "room for any host name");

namespace {

// "--host", or "--host=PORT" with PORT 1..65535.
GM_COMMAND read_host(const char *rest)
{
    // Set before any return, so a bare "--host" or a refused port leaves the default.
    gm_command_port = GM_DEFAULT_PORT;
    if (!*rest)
        return GM_COMMAND_HOST;
    // Five characters hold the largest port, 65535, and keep strtol far from overflow. "--host="
    // and "--host=123456" are bad addresses, while "--hosts" is an unknown option.
    if (*rest != '=' || !rest[1] || std::strlen(rest + 1) > 5)
        return *rest == '=' ? GM_COMMAND_BAD_ADDRESS : GM_COMMAND_UNKNOWN;
    char *end = nullptr;
    const long port = std::strtol(rest + 1, &end, 10);
    // strtol by itself takes leading blanks and a sign, so the first character must be a digit;
    // *end turns down "80x".
    if (*end || rest[1] < '0' || rest[1] > '9' || port < 1 || port > 65535)
        return GM_COMMAND_BAD_ADDRESS;
    gm_command_port = static_cast<int>(port);
    return GM_COMMAND_HOST;
}

GM_COMMAND read_join(const char *rest)
{
    if (*rest != '=')
        return GM_COMMAND_UNKNOWN;
    return gm_parse_address(rest + 1, gm_command_host, &gm_command_port) ? GM_COMMAND_JOIN
                                                                         : GM_COMMAND_BAD_ADDRESS;
}

} // namespace

GM_COMMAND gm_read_command_line(int argc, char **argv)
{
    if (argc < 2)
        return GM_COMMAND_PLAY;
    // Without the '=' test, typing "--join=HOST[:PORT]" literally would match the table and skip
    // the parsing of the address.
    for (int i = 0; i < gm_option_count; i++)
        if (strcasecmp(argv[1], gm_options_table[i].word) == 0 &&
            !std::strchr(gm_options_table[i].word, '='))
            return gm_options_table[i].command;
    if (strncasecmp(argv[1], "--host", 6) == 0)
        return read_host(argv[1] + 6);
    if (strncasecmp(argv[1], "--join", 6) == 0)
        return read_join(argv[1] + 6);
    return GM_COMMAND_UNKNOWN;
}

std::string gm_replay_argument(int argc, char **argv)
{
    // Reads the command line again, so "--host" or "--join" also sets the globals here. "--replay"
    // with a missing or empty FILE gives an empty string.
    if (gm_read_command_line(argc, argv) != GM_COMMAND_REPLAY || argc < 3 || !argv[2][0])
        return {};
    if (argv[2][0] == '/')
        return argv[2];
    char here[4096];
    // When the directory cannot be had, or its path does not fit in the buffer, the path goes back
    // still relative.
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
    // The longest word, "--join=HOST[:PORT]", has 18 characters, so a column of 19 keeps the help
    // texts aligned.
    for (int i = 0; i < gm_option_count; i++)
        std::fprintf(out, "  %-19s %s\n", gm_options_table[i].word, gm_options_table[i].help);
}
