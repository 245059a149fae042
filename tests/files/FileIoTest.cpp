#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>

#include "support/TempDir.h"
#include "files/FileIo.h"
#include "forms/Atr.h"
#include "forms/Bmp.h"
#include "forms/FormFunctions.h"
#include "forms/Mrv.h"
#include "forms/Png.h"
#include "forms/Scr.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"
#include "model/Picture.h"
#include "view/RgbImage.h"

namespace {

namespace fs = std::filesystem;
using Writer = SaveFunction;

const std::pair<const char*, Writer> AllWriters[] = {
    {"mrv", saveIndexedFile}, {"atr", saveAttributeFile}, {"scr", saveScreenFile},
    {"tap", saveTapeFile},    {"bmp", saveBmpFile},       {"png", savePngFile},
    {"tzx", saveTzxFile},     {"wav", saveWavFile},
};

class SafeWriteTest : public ::testing::Test {
protected:
    TempDir dir;
    Picture picture;
    std::unique_ptr<RgbImage> image = std::make_unique<RgbImage>(pixelOf(10, 20, 30));
    SaveSource source{picture, *image};
    const Bytes older = Bytes(1000, 0x5A);
};

}  // namespace

TEST_F(SafeWriteTest, ReadOnlyTargetIsRefusedAndKept) {
    for (auto [ext, write] : AllWriters) {
        const std::string name = dir.file(std::string("old.") + ext);
        writeBytes(name, older);
        fs::permissions(name, fs::perms::owner_read | fs::perms::group_read);
        EXPECT_FALSE(write(source, name)) << ext;
        EXPECT_EQ(readBytes(name), older) << ext;
    }
    EXPECT_EQ(dir.names().size(), std::size(AllWriters));  // no temporary file left
}

TEST_F(SafeWriteTest, MissingFolderOrAFolderAsTargetFails) {
    for (auto [ext, write] : AllWriters) {
        EXPECT_FALSE(write(source, dir.file(std::string("no/such/folder/pic.") + ext))) << ext;
        fs::create_directory(dir.file(std::string("folder.") + ext));
        EXPECT_FALSE(write(source, dir.file(std::string("folder.") + ext))) << ext;
    }
}

TEST_F(SafeWriteTest, ReplacesAnOlderFileKeepingItsPermissions) {
    const std::string name = dir.file("pic.mrv");
    writeBytes(name, older);
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(saveIndexedFile(source, name));
    EXPECT_EQ(readBytes(name).size(), 768u);
    EXPECT_EQ(fs::status(name).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(SafeWriteTest, SymbolicLinkIsWrittenThrough) {
    const std::string target = dir.file("real.scr"), link = dir.file("link.scr");
    writeBytes(target, older);
    fs::create_symlink(target, link);
    ASSERT_TRUE(saveScreenFile(source, link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(target).size(), 6912u);
}

TEST_F(SafeWriteTest, SymbolicLinkToItselfFailsAndStays) {
    for (auto [ext, write] : AllWriters) {
        const std::string loop = std::string("loop.") + ext;
        fs::create_symlink(loop, dir.file(loop));
        EXPECT_FALSE(write(source, dir.file(loop))) << ext;
        EXPECT_EQ(fs::read_symlink(dir.file(loop)), loop) << ext;
    }
    EXPECT_EQ(dir.names().size(), std::size(AllWriters));
}

// A full disk, played by a file size limit in a child process: the write
// fails, and neither a partial file nor a damaged older file remains.
TEST_F(SafeWriteTest, FullDiskLeavesNoPartialFileAndTheOlderFileIntact) {
    for (auto [ext, write] : AllWriters) {
        TempDir folder;
        const std::string fresh = folder.file(std::string("new.") + ext), old = folder.file(std::string("old.") + ext);
        writeBytes(old, older);
        const int status = inChildProcess([&, write = write] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            setrlimit(RLIMIT_FSIZE, &limit);
            return !write(source, fresh) && !write(source, old) ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << ext;
        EXPECT_FALSE(fs::exists(fresh)) << ext;
        EXPECT_EQ(readBytes(old), older) << ext;
        EXPECT_EQ(folder.names().size(), 1u) << ext;
    }
}

// A folder we may not write: no new file there, but a file in it that we may
// write is saved over, and stays its owner's.
TEST_F(SafeWriteTest, FolderWeMayNotWriteRefusesANewFileButSavesOverAWritableOne) {
    const std::string old = dir.file("old.atr");
    writeBytes(old, older);
    fs::permissions(old, fs::perms::all);
    // Shut to its owner as well, so that the test holds whoever runs it.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    struct stat before {};
    ASSERT_EQ(stat(old.c_str(), &before), 0);
    const int status = inChildProcess([&] {
        if (!becomeUnprivileged()) return 3;
        return !saveAttributeFile(source, dir.file("new.atr")) && saveAttributeFile(source, old) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    const CellBytes attributes = encodeAttributes(picture);
    EXPECT_EQ(readBytes(old), Bytes(attributes.begin(), attributes.end()));
    struct stat after {};
    ASSERT_EQ(stat(old.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.names().size(), 1u);
}

// A tape's sound is streamed into the file. Where the folder is shut it is
// written in place over a longer file, which is cut to the sound's length;
// a failure part-way (a full disk) gives the old bytes back.
TEST_F(SafeWriteTest, StreamedSaveInPlace) {
    ASSERT_TRUE(saveWavFile(source, dir.file("fresh.wav")));
    const Bytes wav = readBytes(dir.file("fresh.wav"));
    TempDir shut;
    const std::string longer = shut.file("longer.wav"), shorter = shut.file("shorter.wav");
    writeBytes(longer, Bytes(3 << 20, 0x11));
    writeBytes(shorter, older);
    fs::permissions(longer, fs::perms::all);
    fs::permissions(shorter, fs::perms::all);
    fs::permissions(shut.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    const int status = inChildProcess([&] {
        if (!becomeUnprivileged()) return 3;
        if (!saveWavFile(source, longer)) return 1;
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return saveWavFile(source, shorter) ? 2 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(longer), wav);
    EXPECT_EQ(readBytes(shorter), older);
    EXPECT_EQ(shut.names().size(), 2u);
}
