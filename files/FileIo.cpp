#include "files/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>


// How a save keeps the file the user had (its owner, group, mode, extended
// attributes and every hard link) and still loses nothing:
//
// - A new name is written to a temporary file beside it that takes the name
//   only once it is complete and on disk.
// - An existing file is replaced the same way when the replacement can be
//   made the same file in all the user sees: a single link, no extended
//   attributes (nor any that the folder would give the new file), a folder
//   we may write, and an owner, group and mode we may give the temporary
//   file. A crash then leaves the old file or the new one. A failure to
//   write the temporary file (a full disk) fails the save.
// - Otherwise it is written in place. Its old bytes are first copied into
//   memory and, where the folder lets us, into a backup file beside it that
//   is on disk before the first byte changes. Any failure we see (a full
//   disk, a size limit, an I/O error) writes the old bytes back and cuts the
//   file to its old length; the backup is left behind only if even that
//   fails. A crash or power loss in the middle of the write itself can leave
//   a mix, as with any in-place save: then that backup holds the old bytes.
//   Set-id bits, which the kernel clears on a write, are set again.
// A step that fails leaves its reason in errno (our own WriteResult codes
// too), and nothing that cleans up after it changes errno again.
namespace {

using ByteSpan = std::span<const std::uint8_t>;

// The new bytes of a save: a fill that writes them from the file's first
// byte on, and their size where it is known beforehand (0 for a stream).
struct Content {
    const FileFill& fill;
    std::size_t knownSize;
};

bool fail(int error) {
    errno = error;
    return false;
}

// Keeps errno across a clean-up.
class ErrnoKept {
public:
    ErrnoKept() : saved_(errno) {}
    ~ErrnoKept() { errno = saved_; }
    ErrnoKept(const ErrnoKept&) = delete;
    ErrnoKept& operator=(const ErrnoKept&) = delete;

private:
    int saved_;
};

// Larger old files are not copied into memory: saving over one that must be
// written in place is refused.
constexpr off_t MaxInPlaceBytes = 64 << 20;

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        const ErrnoKept kept;
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Short enough to leave room for our suffix within the longest file name.
std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1).substr(0, 200); }

// A file made fresh beside another (O_EXCL, so nothing existing is touched),
// named ".NAME~TAG-XXXXXX"; removed again unless kept.
class SideFile {
public:
    SideFile(const std::string& beside, const char* tag, mode_t mode) {
        static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            std::string name = folderOf(beside) + "/." + baseOf(beside) + "~" + tag + "-";
            for (int i = 0; i < 6; ++i) name += Letters[pick(random)];
            fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) name_ = name;
            else if (errno != EEXIST) break;
        }
    }
    ~SideFile() {
        const ErrnoKept kept;
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;
    explicit operator bool() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    void keep() { name_.clear(); }

private:
    int fd_ = -1;
    std::string name_;
};

// Writes all of bytes at offset 0; done tells how many reached the file.
bool writeAll(int fd, ByteSpan bytes, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return fail(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAndSync(int fd, ByteSpan bytes) {
    std::size_t done = 0;
    return writeAll(fd, bytes, done) && ::fsync(fd) == 0;
}

bool fillAndSync(int fd, const Content& content) {
    std::size_t done = 0;
    return content.fill(fd, done) && ::fsync(fd) == 0;
}

bool readAll(int fd, std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return fail(WriteFileMoved);  // it got shorter while we read it
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// So that a renamed or new name survives a crash as well as its bytes.
void syncFolderOf(const std::string& path) {
    const ErrnoKept kept;
    const Descriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) static_cast<void>(::fsync(folder.get()));
}

bool renameInto(SideFile& temp, const std::string& path) {
    if (::rename(temp.name().c_str(), path.c_str()) != 0) return false;
    temp.keep();
    syncFolderOf(path);
    return true;
}

// A name nothing has yet: created by the kernel's usual rules (umask, the
// folder's group and default ACL), filled, then given the name.
bool createNew(const std::string& path, const Content& content) {
    SideFile temp(path, "new", 0666);
    return temp && fillAndSync(temp.fd(), content) && renameInto(temp, path);
}

bool hasExtendedAttributes(const std::string& path) { return ::llistxattr(path.c_str(), nullptr, 0) > 0; }

// Writing clears set-id bits (unless root writes); they are given back where
// we may, that is to our own file.
void giveBackMode(int fd, mode_t mode) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != (mode & 07777)) static_cast<void>(::fchmod(fd, mode & 07777));
}

bool sameOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    return ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid &&
           (made.st_mode & 07777) == (old.st_mode & 07777);
}

enum Replacement { ReplacementDone, ReplacementNotPossible, ReplacementFailed };

// Replaces the file by a new one that carries its owner, group and mode.
// Not possible, with the file untouched, where the new one would differ or
// cannot take the name. We may take our own file's owner only, or any as
// root: either way we may write the file, so replacing it grants nothing.
Replacement replaceKeepingOwner(const std::string& path, const struct stat& old, const Content& content) {
    if (old.st_nlink != 1 || hasExtendedAttributes(path)) return ReplacementNotPossible;
    SideFile temp(path, "new", 0600);
    // An attribute on the new file is one the folder gave it: an access list.
    if (!temp || ::flistxattr(temp.fd(), nullptr, 0) > 0 || ::fchown(temp.fd(), old.st_uid, old.st_gid) != 0)
        return ReplacementNotPossible;
    std::size_t done = 0;
    if (!content.fill(temp.fd(), done)) return ReplacementFailed;
    // The mode after the owner and the bytes, which may both clear set-id bits.
    if (::fchmod(temp.fd(), old.st_mode & 07777) != 0 || !sameOwnerAndMode(temp.fd(), old)) return ReplacementNotPossible;
    if (::fsync(temp.fd()) != 0) return ReplacementFailed;
    return renameInto(temp, path) ? ReplacementDone : ReplacementNotPossible;
}

// Overwrites from the start, cuts to the new length and syncs. changed tells
// how many leading old bytes may now differ.
bool overwrite(int fd, const Content& content, const struct stat& old, std::size_t& changed) {
    changed = 0;
    const auto oldSize = static_cast<std::size_t>(old.st_size);
    const auto knownSize = static_cast<off_t>(content.knownSize);
    // Claim the extra room first, so that a full disk or a size limit most
    // often shows before any old byte changed.
    if (knownSize > old.st_size && ::fallocate(fd, 0, old.st_size, knownSize - old.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return false;
    std::size_t written = 0;
    const bool filled = content.fill(fd, written);
    // A stream says how far it got: every old byte up to there may differ.
    changed = written;
    if (!filled) return false;
    if (::ftruncate(fd, static_cast<off_t>(written)) != 0) return false;
    changed = std::max(changed, oldSize);
    giveBackMode(fd, old.st_mode);
    return ::fsync(fd) == 0;
}

bool restore(int fd, const std::vector<std::uint8_t>& oldBytes, mode_t mode, std::size_t changed) {
    std::size_t done = 0;
    if (!writeAll(fd, ByteSpan(oldBytes).first(std::min(changed, oldBytes.size())), done) ||
        ::ftruncate(fd, static_cast<off_t>(oldBytes.size())) != 0)
        return false;
    giveBackMode(fd, mode);
    return ::fsync(fd) == 0;
}

// The old bytes in a file beside the file, on disk before its first byte
// changes; none where the folder does not let us make one (the copy in
// memory must then do).
void copyBeside(std::optional<SideFile>& copy, const std::string& path, const struct stat& file, ByteSpan oldBytes) {
    copy.emplace(path, "old", 0600);
    if (!*copy) {
        copy.reset();
        return;
    }
    // Should it be left behind, the file's owner may read it. Where we may
    // not give it away it stays ours, which is no worse.
    if (::fchown(copy->fd(), file.st_uid, file.st_gid) != 0) {
    }
    if (writeAndSync(copy->fd(), oldBytes)) syncFolderOf(path);
    else copy.reset();
}

bool writeInPlace(const std::string& path, const struct stat& old, const Content& content) {
    const Descriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!file || ::fstat(file.get(), &now) != 0) return false;
    if (!sameFile(now, old)) return fail(WriteFileMoved);
    if (now.st_size > MaxInPlaceBytes) return fail(EFBIG);
    std::vector<std::uint8_t> oldBytes(static_cast<std::size_t>(now.st_size));
    if (!readAll(file.get(), oldBytes)) return false;
    std::optional<SideFile> backup;
    copyBeside(backup, path, now, oldBytes);
    std::size_t changed = 0;
    if (overwrite(file.get(), content, now, changed)) return true;
    const ErrnoKept kept;  // the write's reason, not the restore's
    if (!restore(file.get(), oldBytes, now.st_mode, changed) && backup) backup->keep();
    return false;
}

// The name of the file that name reaches, checked to be the file found.
std::optional<std::string> pathOf(const std::string& name, const struct stat& found) {
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) != 0) return std::nullopt;
    if (!S_ISLNK(entry.st_mode)) return sameFile(entry, found) ? std::optional(name) : (errno = WriteFileMoved, std::nullopt);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    if (!real || ::lstat(real.get(), &entry) != 0) return std::nullopt;
    if (!sameFile(entry, found)) return errno = WriteFileMoved, std::nullopt;
    return std::string(real.get());
}

// fd is open on the file that name reaches.
bool writeExisting(const std::string& name, int fd, const Content& content) {
    struct stat found {};
    if (::fstat(fd, &found) != 0) return false;
    if (!S_ISREG(found.st_mode)) return fail(S_ISDIR(found.st_mode) ? EISDIR : WriteNotRegularFile);
    if ((found.st_mode & S_IWUSR) == 0) return fail(EACCES);  // read-only, even for root
    const auto path = pathOf(name, found);
    if (!path) return false;
    switch (replaceKeepingOwner(*path, found, content)) {
        case ReplacementDone: return true;
        case ReplacementFailed: return false;
        case ReplacementNotPossible: break;
    }
    return writeInPlace(*path, found, content);
}

// A link to a missing file: the kernel creates that file, by its rules for
// following links, as a plain save would; it is removed again on failure.
bool createThroughLink(const std::string& name, const Content& content) {
    const Descriptor created(::open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat found {};
    if (!created || ::fstat(created.get(), &found) != 0) return false;
    if (writeExisting(name, created.get(), content)) return true;
    const ErrnoKept kept;
    const auto path = pathOf(name, found);
    if (path && found.st_size == 0) ::unlink(path->c_str());
    return false;
}

bool isLink(const std::string& name) {
    struct stat entry {};
    return ::lstat(name.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

// Why a read that readAll began failed.
std::string readFailureReason() { return errno == WriteFileMoved ? "the file got shorter while it was read" : std::strerror(errno); }

}  // namespace

PictureFileRead readPictureFile(const std::string& name) {
    struct stat found {};
    const auto wrongSize = [&](std::string cause) {
        return PictureFileRead{std::nullopt, {"File size", "Wrong size!", name, std::move(cause)}};
    };
    if (::stat(name.c_str(), &found) != 0) return wrongSize(std::strerror(errno));
    if (S_ISDIR(found.st_mode)) return wrongSize("a folder");
    if (!S_ISREG(found.st_mode)) return wrongSize("not a regular file");
    if (found.st_size != static_cast<off_t>(zx::CellCount))
        return wrongSize(std::to_string(found.st_size) + " bytes, not " + std::to_string(zx::CellCount));
    // Not blocking, should a pipe have taken the name since.
    const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    CellBytes bytes;
    if (!file || !readAll(file.get(), bytes)) {
        FileMessage failure = messageNaming("File open", "cannot read:", name);
        failure.cause = readFailureReason();
        return {std::nullopt, failure};
    }
    return {bytes, {}};
}

namespace {

WriteResult writeContent(const std::string& name, const Content& content) {
    const auto outcome = [](bool written) { return written ? WriteResult{} : WriteResult{errno != 0 ? errno : EIO}; };
    errno = 0;
    // The kernel follows links, by its own rules; a loop fails here.
    const Descriptor found(::open(name.c_str(), O_PATH | O_CLOEXEC));
    if (found) return outcome(writeExisting(name, found.get(), content));
    if (errno != ENOENT) return outcome(false);
    return outcome(isLink(name) ? createThroughLink(name, content) : createNew(name, content));
}

}  // namespace

WriteResult writeFileSafely(const std::string& name, std::span<const std::uint8_t> bytes) {
    const FileFill fill = [bytes](int fd, std::size_t& written) { return writeAll(fd, bytes, written); };
    return writeContent(name, {fill, bytes.size()});
}

WriteResult writeFileSafely(const std::string& name, const FileFill& fill) { return writeContent(name, {fill, 0}); }

std::string writeFailureReason(const WriteResult& result) {
    switch (result.error) {
    case 0: return {};
    case WriteNotRegularFile: return "not a regular file";
    case WriteFileMoved: return "the file changed while it was written";
    case WriteEncodingFailed: return "the picture could not be encoded";
    case WriteModuleMissing: return "the tape writer cannot be loaded: " + result.cause;
    default: return std::strerror(result.error);
    }
}

WholeFileRead readWholeFile(const std::string& name, std::size_t maxSize, const FileMessage& tooLarge) {
    FileMessage unreadable = messageNaming("File open", "cannot read:", name);
    const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat found {};
    if (!file || ::fstat(file.get(), &found) != 0) {
        unreadable.cause = std::strerror(errno);
        return {std::nullopt, unreadable};
    }
    if (!S_ISREG(found.st_mode)) {
        unreadable.cause = S_ISDIR(found.st_mode) ? "a folder" : "not a regular file";
        return {std::nullopt, unreadable};
    }
    if (static_cast<std::uint64_t>(found.st_size) > maxSize) return {std::nullopt, tooLarge};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(found.st_size));
    if (!readAll(file.get(), bytes)) {
        unreadable.cause = readFailureReason();
        return {std::nullopt, unreadable};
    }
    return {std::move(bytes), {}};
}

std::optional<FileMessage> unreadableFile(const std::string& name) {
    if (const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)); file) return std::nullopt;
    FileMessage failure = messageNaming("File open", "cannot read:", name);
    failure.cause = std::strerror(errno);
    return failure;
}
