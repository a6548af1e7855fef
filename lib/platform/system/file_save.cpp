#include "system/file_save.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenwin::files {

namespace {

namespace fs = std::filesystem;

// The end of a chain of links (at most 40, as the system follows), or `path` itself.
std::string follow_links(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
        std::error_code error;
        fs::path target = fs::read_symlink(at, error);
        if (error) return at;
        at =
            target.is_absolute() ? target.string() : (fs::path(at).parent_path() / target).string();
    }
    return at;
}

// A fresh empty file in `folder` under a short name (a target's name may already be as long
// as the file system allows), or "" when none can be made.
std::string temporary_in(const fs::path& folder) {
    std::string name = (folder.empty() ? fs::path(".") : folder) / ".fenwin-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    // mkstemp makes the file for its owner only; the picture is for others to read too.
    ::fchmod(fd, 0644);
    ::close(fd);
    return name;
}

Saved run_writer(const std::function<Saved(const std::string&)>& write,
                 const std::string& temporary) {
    try {
        return write(temporary);
    } catch (const std::bad_alloc&) {
        return Saved::OutOfMemory;
    }
}

// Writes all of `from` into the device or pipe `to`. A reader that left gives EPIPE, not
// SIGPIPE: the signal is blocked for the writes and taken back if they raised it.
bool copy_into_special(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    sigset_t pipe_signal, previous_mask, pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous_mask);
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;

    bool ok = true;
    bool broken_pipe = false;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                broken_pipe = put < 0 && errno == EPIPE;
                ok = false;
                break;
            }
            done += put;
        }
    }
    if (::close(out) != 0) ok = false;
    ::close(in);
    if (broken_pipe && !was_pending) {
        const timespec no_wait{};
        while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
    return ok;
}

} // namespace

Saved close_written(std::FILE* file, bool written) {
    if (!file) return Saved::CannotWrite;
    if (std::fflush(file) != 0) written = false;
    if (std::ferror(file)) written = false;
    if (std::fclose(file) != 0) written = false;
    return written ? Saved::Ok : Saved::CannotWrite;
}

Saved save(const std::string& path, const std::function<Saved(const std::string&)>& write) {
    if (path.empty()) return Saved::CannotWrite;
    const std::string target = follow_links(path);
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) return Saved::CannotWrite;
    const bool special = exists && !S_ISREG(status.st_mode);

    std::error_code error;
    const fs::path folder =
        special ? fs::temp_directory_path(error) : fs::path(target).parent_path();
    if (error) return Saved::CannotWrite;
    const std::string temporary = temporary_in(folder);
    if (temporary.empty()) return Saved::CannotWrite;
    Saved result = run_writer(write, temporary);
    if (result == Saved::Ok) {
        if (special)
            result = copy_into_special(temporary, target) ? Saved::Ok : Saved::CannotWrite;
        else if (std::rename(temporary.c_str(), target.c_str()) == 0)
            return Saved::Ok;
        else
            result = Saved::CannotWrite;
    }
    // Only the temporary file, which is ours, is ever removed.
    std::remove(temporary.c_str());
    return result;
}

} // namespace fenwin::files
