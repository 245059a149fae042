#include "files/FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString qName(const std::string& name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

}  // namespace

PictureFileRead readPictureFile(const std::string& name) {
    const QFileInfo info(qName(name));
    if (!info.isFile() || info.size() != static_cast<qint64>(zx::CellCount))
        return {std::nullopt, {"File size", "Wrong size!"}};
    QFile file(info.filePath());
    CellBytes bytes;
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(bytes.data()), bytes.size()) != static_cast<qint64>(bytes.size()))
        return {std::nullopt, messageNaming("File open", "cannot read:", name)};
    return {bytes, {}};
}

bool writeFileSafely(const std::string& name, std::span<const std::uint8_t> bytes) {
    const QFileInfo existing(qName(name));
    if (existing.exists() && (existing.isDir() || !existing.permission(QFileDevice::WriteOwner))) return false;
    QSaveFile file(existing.filePath());
    // Unbuffered, so that a short write (a full disk, a size limit) shows here
    // rather than being lost in the flush on commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

WholeFileRead readWholeFile(const std::string& name, std::size_t maxSize, const FileMessage& tooLarge) {
    const QFileInfo info(qName(name));
    QFile file(info.filePath());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return {std::nullopt, messageNaming("File open", "cannot read:", name)};
    if (file.size() < 0 || static_cast<std::uint64_t>(file.size()) > maxSize) return {std::nullopt, tooLarge};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    if (file.read(reinterpret_cast<char*>(bytes.data()), file.size()) != file.size())
        return {std::nullopt, messageNaming("File open", "cannot read:", name)};
    return {std::move(bytes), {}};
}
