// saved_file.cpp -- opening the player's files for reading without waiting on a pipe,
// closing a written file and checking that all of it arrived, and replacing a file only by
// a whole one written under a name nobody else can have planted.
#include "store/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The library's packed-file calls over a stdio stream, which buffers what the readers take
// a byte at a time. pack_fseek moves from the current position.
FILE *stream_of(void *userdata) { return static_cast<FILE *>(userdata); }
int stream_close(void *u) { return std::fclose(stream_of(u)); }
int stream_getc(void *u) { return std::fgetc(stream_of(u)); }
int stream_ungetc(int c, void *u) { return std::ungetc(c, stream_of(u)); }
long stream_read(void *p, long n, void *u)
{
    return n > 0 ? static_cast<long>(std::fread(p, 1, static_cast<size_t>(n), stream_of(u))) : 0;
}
int stream_putc(int c, void *u) { return std::fputc(c, stream_of(u)); }
long stream_write(const void *p, long n, void *u)
{
    return n > 0 ? static_cast<long>(std::fwrite(p, 1, static_cast<size_t>(n), stream_of(u))) : 0;
}
int stream_seek(void *u, int offset) { return std::fseek(stream_of(u), offset, SEEK_CUR); }
int stream_eof(void *u) { return std::feof(stream_of(u)); }
int stream_error(void *u) { return std::ferror(stream_of(u)); }
// A file being saved is closed by gm_replace_file itself, after it has synced it.
int stream_keep_open(void *) { return 0; }

const PACKFILE_VTABLE reading_vtable = {stream_close, stream_getc, stream_ungetc,
                                        stream_read,  stream_putc, stream_write,
                                        stream_seek,  stream_eof,  stream_error};
const PACKFILE_VTABLE writing_vtable = {stream_keep_open, stream_getc, stream_ungetc,
                                        stream_read,      stream_putc, stream_write,
                                        stream_seek,      stream_eof,  stream_error};

// Files found but not readable this run: whatever is there stays as it is.
std::vector<std::string> unread_files;
std::string last_failure;

bool was_unread(const char *filename)
{
    return std::find(unread_files.begin(), unread_files.end(), filename) != unread_files.end();
}

PACKFILE *refuse(const char *filename, GM_OPENED_FILE *opened, GM_OPENED_FILE why)
{
    *opened = why;
    if (why == GM_FILE_UNREADABLE && !was_unread(filename))
        unread_files.emplace_back(filename);
    return nullptr;
}

// error 0: the file came out shorter than it was written, with no reason given.
int failed(const char *filename, int error)
{
    last_failure = std::string(filename) + ": " +
                   (error ? std::strerror(error) : "not all of it could be written");
    return 0;
}

// The permissions a file created the plain way would have had. umask can only be read by
// setting it; no other thread of the game makes files.
mode_t plain_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool holds(int fd, long length)
{
    struct stat st;
    return fstat(fd, &st) == 0 && st.st_size == length;
}

// The rename is kept on the disk only once the folder itself is. Its own failure is not the
// save's: the new file is already in place.
void sync_folder(const char *filename)
{
    const char *slash = std::strrchr(filename, '/');
    const std::string folder =
        slash ? std::string(filename, slash == filename ? 1 : slash - filename) : std::string(".");
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Writes, flushes and syncs the whole file into the open temporary and closes it. 1 when
// all of it is on the disk; otherwise 0 with errno the reason (0 for a file come out short).
int write_whole(FILE *fp, long length, const std::function<void(PACKFILE *f)> &write)
{
    PACKFILE *f = pack_fopen_vtable(&writing_vtable, fp);
    errno = 0;
    bool ok = f != nullptr;
    if (f) {
        write(f);
        ok = pack_ferror(f) == 0;
        pack_fclose(f);
    }
    ok = ok && std::fflush(fp) == 0 && fsync(fileno(fp)) == 0 && holds(fileno(fp), length);
    const int error = errno;
    const bool closed = std::fclose(fp) == 0;
    if (ok && !closed)
        return 0;
    errno = error;
    return ok ? 1 : 0;
}

} // namespace

int gm_close_saved_file(PACKFILE *f, const char *filename, long length)
{
    const bool written = pack_ferror(f) == 0;
    const bool closed = pack_fclose(f) == 0;
    return written && closed && static_cast<long>(file_size_ex(filename)) == length;
}

PACKFILE *gm_open_player_file(const char *filename, GM_OPENED_FILE *opened)
{
    GM_OPENED_FILE ignored;
    if (!opened)
        opened = &ignored;
    if (!filename || !filename[0])
        return refuse("", opened, GM_FILE_MISSING);
    // Without O_NONBLOCK, opening a pipe would wait for a writer that never comes.
    const int fd = open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(filename, opened,
                      errno == ENOENT || errno == ENOTDIR ? GM_FILE_MISSING : GM_FILE_UNREADABLE);
    struct stat st;
    FILE *fp = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        fp = fdopen(fd, "rb");
    if (!fp) {
        close(fd);
        return refuse(filename, opened, GM_FILE_UNREADABLE);
    }
    PACKFILE *f = pack_fopen_vtable(&reading_vtable, fp);
    if (!f) {
        std::fclose(fp);
        return refuse(filename, opened, GM_FILE_UNREADABLE);
    }
    *opened = GM_FILE_OPENED;
    return f;
}

int gm_replace_file(const char *filename, long length,
                    const std::function<void(PACKFILE *f)> &write)
{
    if (was_unread(filename)) {
        last_failure = std::string(filename) + ": it could not be read, so it is kept as it is";
        return 0;
    }
    // mkstemp creates with O_EXCL: a file, a folder or a link (even a dangling one) already
    // under the name makes it draw another, so nothing planted is ever followed or truncated.
    std::string temporary = std::string(filename) + ".tmp-XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return failed(filename, errno);
    fchmod(fd, plain_file_mode());
    FILE *fp = fdopen(fd, "wb");
    if (!fp) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return failed(filename, error);
    }
    if (!write_whole(fp, length, write) || std::rename(temporary.c_str(), filename) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return failed(filename, error);
    }
    sync_folder(filename);
    return 1;
}

const char *gm_save_failure() { return last_failure.c_str(); }
