// startup.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "shell/startup.h"

uint8_t nosound{};
const char *const gm_version_banner{};
void gm_check_args(int argc, char **argv) { }
void gm_init() { }
void gm_exit() { }
void gm_enter_program_dir(const char *argv0) { }
