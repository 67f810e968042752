/*
 * Writes whole files by filling a temporary sibling and renaming it over the target, and reads
 * whole files into a string. Both public writes share one routine and differ only in whether the
 * file and then its folder are flushed. The order write, flush, close, rename, folder flush
 * matters: a rename that reached the disk before the data could leave a broken file under the real
 * name. Damaged files go through a rename that refuses to replace, retried under numbered names.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"

namespace pb {

namespace fs = std::filesystem;

namespace {

// Takes the error number as an argument because errno may have changed by the time the message is
// built.
void Fail(const fs::path& path, const char* step, int error) {
    Log::Error("could not write " + path.string() + ": " + step + ": " + std::strerror(error));
}

// A bare name such as "a.json" has an empty parent, which cannot be opened or created as a folder,
// so it becomes ".".
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the bytes: of 10000 it might accept 4096, and the next round
        // then offers the remaining 5904.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: the folder's entry list is flushed like a file.
// Some file systems cannot flush a folder (EINVAL); the rename has still happened there.
// `done` says what happened, for the warning.
void SyncFolder(const fs::path& folder, const std::string& done) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning(done + " but could not open its folder to flush it: " + std::strerror(errno));
        return;
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        Log::Warning(done + " but could not flush its folder: " + std::strerror(errno));
    ::close(fd);
}

bool WriteReplacing(const fs::path& path, std::string_view bytes, bool sync) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = FolderOf(path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("could not write " + path.string() + ": creating its folder: " + ec.message());
        return false;
    }
    // Unique per process and call, so two writers never share a temporary file.
    const fs::path temp = folder / (path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)));
    // O_EXCL makes this fail if the name already exists, such as a leftover from a killed process
    // with the same id.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(path, "creating the temporary file", errno);
        return false;
    }
    const char* step = nullptr;
    if (!WriteAll(fd, bytes))
        step = "writing";
    else if (sync && ::fsync(fd) != 0)
        step = "flushing to disk";
    // Saved now, since the close and unlink calls below can overwrite errno.
    int error = step ? errno : 0;
    if (::close(fd) != 0 && !step) {
        step = "closing";
        error = errno;
    }
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "replacing the old file";
        error = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        Fail(path, step, error);
        return false;
    }
    // The new bytes are already in place here, so a failed folder flush only warns and the result
    // stays true.
    if (sync) SyncFolder(folder, "wrote " + path.string());
    return true;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames without ever replacing an existing file. 0 on success, else an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three codes are taken as the flag being unsupported and lead to the fallbacks; another
    // error, such as a missing source, is final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // The file system cannot refuse to replace during a rename: a hard link can (EEXIST).
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // No hard links either: check first, then rename (racy only against another process).
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view bytes) {
    return WriteReplacing(path, bytes, true);
}

bool AtomicFile::WriteNoSync(const fs::path& path, std::string_view bytes) {
    return WriteReplacing(path, bytes, false);
}

std::optional<std::string> AtomicFile::Read(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            Log::Error("could not read " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    struct stat st {};
    // The size is only a hint to avoid regrowth; the loop below runs until read returns 0, so a
    // file that reports size 0 is still read.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("could not read " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

fs::path AtomicFile::MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".damaged-" + TimeStamp();
    int error = 0;
    for (int n = 1; n <= 1000; ++n) {
        // The stamp has one-second steps, so a second move of the same path within that second
        // finds the plain name taken and tries "-2".
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        error = RenameNoReplace(path, candidate);
        if (error == 0) {
            SyncFolder(FolderOf(path), "moved " + path.string() + " to " + candidate.string());
            return candidate;
        }
        // Only a taken name is worth another try under the next number.
        if (error != EEXIST) break;
    }
    Log::Error("could not move " + path.string() + " aside: " + std::strerror(error));
    return {};
}

}  // namespace pb
