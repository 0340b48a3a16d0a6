// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/AtomicFile.h"

#include "files/PieceReader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drovan {

namespace {

/// Symbolic links followed before a name is taken for a loop, as the system does.
constexpr int MaxLinkHops = 40;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> readLink(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        if (text.size() >= PATH_MAX) return std::nullopt;
        text.resize(text.size() * 2);
    }
}

// The file a save through this name writes: the end of its chain of symbolic links, which
// may not exist yet (a dangling link names the file to create). Folders on the way need no
// resolving: rename follows them.
std::optional<std::string> finalTarget(std::string path) {
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return path;
        const std::optional<std::string> link = readLink(path);
        if (!link || link->empty()) return std::nullopt;
        path = link->front() == '/' ? *link : folderOf(path) + "/" + *link;
    }
    return std::nullopt;
}

// Root passes access() whatever the mode, so a file that grants writing to nobody is refused
// for every user, as writing it in place would be for its owner.
bool mayWrite(const std::string& path, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The temporary takes as much of the target's name as fits the folder's limit on one name,
// cut at a character boundary, so that every name that may be saved can be saved.
std::string temporaryPath(const std::string& folder, const std::string& base, unsigned random) {
    char suffix[32];
    const int suffixLength = std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    const std::size_t room = nameMax > static_cast<std::size_t>(suffixLength) ? nameMax - suffixLength : 0;
    std::size_t keep = std::min(base.size(), room);
    while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
        --keep;
    return folder + "/" + base.substr(0, keep) + suffix;
}

// A named temporary left by a killed save would stay in the user's folder for good: while one
// exists, the signals that end a program by default remove it first and then do what they
// would have done. A signal the program ignores is left alone: it ends nothing.
class RemoveOnSignal {
  public:
    RemoveOnSignal() {
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            struct sigaction current {};
            ::sigaction(Signals[i], nullptr, &current);
            if (current.sa_handler == SIG_IGN) continue;
            s_previous[i] = current;
            struct sigaction mine {};
            mine.sa_handler = onSignal;
            ::sigfillset(&mine.sa_mask);
            if (::sigaction(Signals[i], &mine, nullptr) == 0) m_installed[i] = true;
        }
    }
    ~RemoveOnSignal() {
        disarm();
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            if (m_installed[i]) ::sigaction(Signals[i], &s_previous[i], nullptr);
    }
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

    /// From now on a signal removes this file.
    void arm(const std::string& path) {
        if (path.size() >= sizeof s_path) return;
        std::memcpy(s_path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        s_armed = 1;
    }
    void disarm() {
        s_armed = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }

  private:
    static constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

    static void onSignal(int signal) {
        if (s_armed) ::unlink(s_path);
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            if (Signals[i] == signal) ::sigaction(signal, &s_previous[i], nullptr);
        // Blocked until this handler returns, then handled as it would have been.
        ::raise(signal);
    }

    static inline char s_path[PATH_MAX + 1];
    static inline volatile std::sig_atomic_t s_armed = 0;
    static inline struct sigaction s_previous[std::size(Signals)];
    bool m_installed[std::size(Signals)] = {};
};

// The folder entry of the rename made durable; a folder that cannot be synced (some file
// systems refuse) does not undo a save that has already happened.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct Target {
    std::string path;
    std::string folder;
    bool exists = false;
    mode_t mode = 0;
};

// Everything but the name: the bytes, the permissions of the file replaced, and the disk.
bool fill(int fd, std::string_view bytes, const Target& target) {
    if (!writeAll(fd, bytes)) return false;
    if (target.exists && ::fchmod(fd, target.mode & 07777) != 0) return false;
    return ::fsync(fd) == 0;
}

bool renameOver(const std::string& temporary, const Target& target, RemoveOnSignal& guard) {
    const bool renamed = ::rename(temporary.c_str(), target.path.c_str()) == 0;
    if (!renamed) ::unlink(temporary.c_str());
    guard.disarm();
    if (!renamed) return false;
    syncFolder(target.folder);
    return true;
}

enum class Outcome { Written, Failed, Unsupported };

// Linux's O_TMPFILE: the bytes go to a file without a name, which a kill at any moment of
// the long write frees with the process. The file then needs a name of its own before it can
// be renamed over the target (a link cannot replace a file); only that instant leaves a
// named temporary to clean.
Outcome writeUnnamed(std::string_view bytes, const Target& target, std::mt19937& random,
                     RemoveOnSignal& guard) {
#ifdef O_TMPFILE
    const int fd = ::open(target.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return Outcome::Unsupported;
    if (!fill(fd, bytes, target)) {
        ::close(fd);
        return Outcome::Failed;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string temporary;
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
        temporary = temporaryPath(target.folder, baseOf(target.path), static_cast<unsigned>(random()));
        linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0;
        // Without /proc, a privileged process can still link the descriptor itself.
        if (!linked && errno != EEXIST)
            linked = ::linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0;
        if (!linked && errno != EEXIST) break;
    }
    if (linked) guard.arm(temporary);
    const bool closed = ::close(fd) == 0;
    if (!linked) return Outcome::Unsupported;
    if (!closed) {
        ::unlink(temporary.c_str());
        guard.disarm();
        return Outcome::Failed;
    }
    return renameOver(temporary, target, guard) ? Outcome::Written : Outcome::Failed;
#else
    (void)bytes, (void)target, (void)random, (void)guard;
    return Outcome::Unsupported;
#endif
}

// The temporary is created with open(O_EXCL) and mode 0666 rather than mkstemp, so the
// user's umask applies to the saved file as it would to a file written in place.
bool writeNamed(std::string_view bytes, const Target& target, std::mt19937& random, RemoveOnSignal& guard) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryPath(target.folder, baseOf(target.path), static_cast<unsigned>(random()));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    guard.arm(temporary);
    bool ok = fill(fd, bytes, target);
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temporary.c_str());
        guard.disarm();
        return false;
    }
    return renameOver(temporary, target, guard);
}

// A file with several hard links is one file under several names; a rename would give this
// name a new file and leave the others on the old content. It is rewritten where it is,
// after its space is reserved, so that a full disk refuses the save before a byte changes.
bool writeInPlace(std::string_view bytes, const Target& target) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (!bytes.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        ::close(fd);
        return false;
    }
    bool ok =
        writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return ok;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, Staging staging) {
    if (path.empty() || path.back() == '/') {
        errno = path.empty() ? ENOENT : EISDIR;
        return false;
    }
    Target target;
    const std::optional<std::string> resolved = finalTarget(path);
    if (resolved && resolved->back() == '/') errno = EISDIR;
    if (!resolved || resolved->back() == '/') return false;
    target.path = *resolved;
    target.folder = folderOf(target.path);
    struct stat info {};
    target.exists = ::stat(target.path.c_str(), &info) == 0;
    if (!target.exists && errno != ENOENT) return false;
    if (target.exists) {
        if (!S_ISREG(info.st_mode) || !mayWrite(target.path, info)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : S_ISREG(info.st_mode) ? EACCES : EINVAL;
            return false;
        }
        target.mode = info.st_mode;
        if (info.st_nlink > 1) return writeInPlace(bytes, target);
    }

    std::mt19937 random{std::random_device{}()};
    RemoveOnSignal guard;
    if (staging == Staging::Unnamed) {
        const Outcome outcome = writeUnnamed(bytes, target, random, guard);
        if (outcome != Outcome::Unsupported) return outcome == Outcome::Written;
    }
    return writeNamed(bytes, target, random, guard);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::optional<PieceReader> file = PieceReader::open(path);
    if (!file) return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(file->left());
    const unsigned char* bytes = file->take(size);
    if (!bytes || !file->atEnd()) {
        errno = file->error();
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

} // namespace drovan
