// alsa_quiet.cpp -- the ALSA library's error messages held back while the sound driver probes.
#include "sound/alsa_quiet.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string held; // the messages of the probe, one a line

void hold_error(const char *file, int line, const char *function, int err, const char *fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    char where[256];
    snprintf(where, sizeof where, "ALSA lib %s:%d:(%s) ", file, line, function);
    held += where;
    held += text;
    if (err != 0) {
        held += ": ";
        held += snd_strerror(err);
    }
    held += '\n';
}

} // namespace

void k7ss_quiet_probe_begin()
{
    held.clear();
    snd_lib_error_set_handler(hold_error);
}

void k7ss_quiet_probe_end(bool card_found)
{
    snd_lib_error_set_handler(nullptr); // later errors print as the library always does
    if (card_found)
        fputs(held.c_str(), stderr);
    held.clear();
    held.shrink_to_fit();
}
