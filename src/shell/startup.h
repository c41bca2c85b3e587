// startup.h -- the program's life span: the command line, starting the library and the
// game's services in a fixed order, and shutting them down again.
#pragma once

#include <cstdint>

extern uint8_t nosound; // 1 when sound was switched off on the command line
enum { GM_START_MENUS, GM_START_HOST, GM_START_JOIN };
extern int gm_start_online; // what the command line asked to play before the menus

// The version banner shown for "-v".
extern const char *const gm_version_banner;

void gm_check_args(int argc, char **argv);
void gm_init();
void gm_exit();
// Makes the directory that holds the program the working directory.
void gm_enter_program_dir(const char *argv0);
