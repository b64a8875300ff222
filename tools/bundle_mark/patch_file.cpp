/*
 * Reads a whole file into memory and replaces a file atomically. replace_file creates a temporary
 * beside the target with mkstemp, copies the target's permission bits onto it, writes and fsyncs
 * every byte, closes it, then renames it over the target. Two scope-bound helpers handle cleanup
 * on every early return: FileDescriptor closes the descriptor, and TemporaryPath unlinks the
 * temporary unless release is called after the rename succeeds.
 */
#include "patch_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace bundle_mark {
namespace {

std::string errno_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // fd_ is cleared before closing, so the destructor's later call does nothing. An already
    // closed descriptor counts as success, and a false return leaves errno as set by ::close.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Removes the temporary file unless it was renamed into place.
class TemporaryPath {
  public:
    explicit TemporaryPath(std::string path) : path_(std::move(path)) {}
    ~TemporaryPath() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;

    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

  private:
    std::string path_;
};

shell::Status write_all(int fd, const std::vector<std::uint8_t>& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        // A write interrupted by a signal is retried. A short positive write just advances written
        // and loops for the rest.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero return is treated as failure, so the loop cannot spin without making progress.
        if (n <= 0) {
            return shell::error(errno_text("cannot write the temporary file"));
        }
        written += static_cast<std::size_t>(n);
    }
    return shell::success();
}

}  // namespace

shell::Result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return shell::error("cannot open the file");
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return shell::error("cannot read the file");
    }
    return bytes;
}

shell::Status replace_file(const std::filesystem::path& path,
                           const std::vector<std::uint8_t>& contents) {
    struct stat original {};
    if (::stat(path.c_str(), &original) != 0) {
        return shell::error(errno_text("cannot inspect the file"));
    }
    // mkstemp replaces the trailing six X characters in place, so afterwards pattern holds the
    // real temporary name used by TemporaryPath and rename. Keeping it in the target's folder
    // keeps the rename on one filesystem, which rename requires.
    std::string pattern = path.string() + ".mark-XXXXXX";
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) {
        return shell::error(errno_text("cannot create a temporary file beside it"));
    }
    TemporaryPath temporary(pattern);
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    if (::fchmod(fd.get(), original.st_mode & 07777) != 0) {
        return shell::error(errno_text("cannot copy the file's permissions"));
    }
    if (auto written = write_all(fd.get(), contents); !written) {
        return written;
    }
    // fsync comes before the rename so the new bytes reach the disk before the name points at
    // them. close is checked because it can report a failed write.
    if (::fsync(fd.get()) != 0 || !fd.close()) {
        return shell::error(errno_text("cannot write the temporary file"));
    }
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        return shell::error(errno_text("cannot replace the file"));
    }
    // After the rename the temporary name no longer exists, so release stops the destructor from
    // unlinking anything.
    temporary.release();
    return shell::success();
}

}  // namespace bundle_mark
