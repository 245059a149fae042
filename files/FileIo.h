#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/FileMessage.h"
#include "model/ZxScreen.h"

// Names are UTF-8 paths in the platform's form.

// The 768 bytes of a picture file, or the message that says why not:
// "Wrong size!" for anything but a 768-byte file (a missing name and a folder
// among them), "cannot read:" when it cannot be opened or read in full. The
// failure names the file and says why.
struct PictureFileRead {
    std::optional<CellBytes> bytes;
    FileMessage failure;
};
PictureFileRead readPictureFile(const std::string& name);

// What a write came to: error 0 when the file is written, else the errno
// value of the step that failed or one of ours below.
struct WriteResult {
    int error = 0;
    std::string cause = {};  // with WriteModuleMissing: why the module is not loaded
    explicit operator bool() const { return error == 0; }
};
inline constexpr int WriteNotRegularFile = -1;  // a device, a pipe or another special file
inline constexpr int WriteFileMoved = -2;       // the file changed place while it was written
inline constexpr int WriteEncodingFailed = -3;  // the picture could not be encoded
inline constexpr int WriteModuleMissing = -4;   // the tape module cannot be loaded

// The reason of a failed write, as a person reads it ("Permission denied").
std::string writeFailureReason(const WriteResult& result);

// Writes the whole file or leaves the old one as it was, and keeps the file
// the user had: its owner, group, mode (set-id bits too, where the file is
// ours or we are root), extended attributes and hard links. A file we may
// write is saved over even where its folder does not let us replace it. A
// read-only file (no owner write permission, whoever runs us), a folder or
// another non-regular file is refused and left as it was, and so is a file
// we may write but not read, whose old bytes we could not keep. A symbolic
// link is written through to the file it names (created if missing); a loop
// of links fails.
[[nodiscard]] WriteResult writeFileSafely(const std::string& name, std::span<const std::uint8_t> bytes);

// The same for bytes too many to hold at once (a tape's sound): fill writes
// them into the file open on fd from its first byte on, at any offsets
// (pwrite), says how many bytes the file holds after it, and fails with
// errno set. It may be called more than once; each call writes it all.
using FileFill = std::function<bool(int fd, std::size_t& written)>;
[[nodiscard]] WriteResult writeFileSafely(const std::string& name, const FileFill& fill);

// A whole file of at most maxSize bytes, or the message that says why not:
// "cannot read:" when it is missing, a folder or unreadable, tooLarge when
// it holds more than maxSize bytes.
struct WholeFileRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    FileMessage failure;
};
WholeFileRead readWholeFile(const std::string& name, std::size_t maxSize, const FileMessage& tooLarge);

// "cannot read:" with the system's reason when the named file cannot be
// opened for reading; nothing when it can.
std::optional<FileMessage> unreadableFile(const std::string& name);
