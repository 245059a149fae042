// Reading and writing files safely: every writer replaces a file whole or
// not at all, through links and into folders it may not write; and saving
// over a file keeps the file the user had.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/xattr.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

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

// Saving over a file keeps the file the user had: owner, group, mode, hard
// links and symbolic links, whoever saves and whatever the folder allows,
// and loses nothing when the write fails half-way.
namespace {

namespace fs = std::filesystem;

// Made-up users and a group, so that no account of the machine is touched.
constexpr uid_t OtherUser = 4244;    // owns files that the savers do not own
constexpr uid_t MemberUser = 4243;   // a member of SharedGroup
constexpr gid_t SharedGroup = 4242;  // the group of a shared folder
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

struct Saver {
    const char* label;
    uid_t uid;
    gid_t gid;
    gid_t extraGroup;
};
constexpr Saver Root{"root", 0, 0, 0};
constexpr Saver NobodySaver{"nobody", Nobody, NoGroup, NoGroup};
constexpr Saver Member{"member", MemberUser, MemberUser, SharedGroup};

struct Owned {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

enum Name {
    NamePlain,          // save as pic.mrv
    NameHardLink,       // pic.mrv has a second name, other.mrv
    NameLinkToFile,     // save as link.mrv -> pic.mrv
    NameLinkToMissing,  // the same link, pic.mrv missing
    NameLinkLoop,       // save as loop.mrv -> loop.mrv
};

enum Extra {
    ExtraNone,
    ExtraFileAttribute,  // pic.mrv carries an extended attribute of its own
    ExtraFolderAcl,      // the folder hands a default access list to new files
};

struct SaveCase {
    const char* label;
    Saver user;                 // the unprivileged saver; root saves as well
    Owned folder;
    std::optional<Owned> file;  // pic.mrv with 1000 old bytes, or none
    Name name;
    bool rootSaves, userSaves;
    Extra extra = ExtraNone;
};

// clang-format off
const SaveCase SaveCases[] = {
    // a file we may write in a folder we may not
    {"ReadOnlyFolder",      NobodySaver, {0, 0, 0755},          Owned{Nobody, NoGroup, 0644},        NamePlain,         true,  true},
    {"FolderNoOneMayWrite", NobodySaver, {0, 0, 0555},          Owned{OtherUser, OtherUser, 0666},   NamePlain,         true,  true},
    // another user's file in a sticky world-writable folder, as in /tmp
    {"StickyFolder",        NobodySaver, {0, 0, 01777},         Owned{OtherUser, OtherUser, 0666},   NamePlain,         true,  true},
    {"StickyFolderRootsFile", NobodySaver, {0, 0, 01777},       Owned{0, 0, 0646},                   NamePlain,         true,  true},
    // the saver's own file where it may replace it: mode and owner stay
    {"OwnFileOwnFolder",    NobodySaver, {Nobody, NoGroup, 0755}, Owned{Nobody, NoGroup, 0640},      NamePlain,         true,  true},
    {"OddModeKept",         NobodySaver, {Nobody, NoGroup, 0700}, Owned{Nobody, NoGroup, 0604},      NamePlain,         true,  true},
    // a group-shared file in a group-shared folder
    {"GroupShared",         Member,      {0, SharedGroup, 02775}, Owned{OtherUser, SharedGroup, 0664}, NamePlain,       true,  true},
    {"GroupMemberOwnsIt",   Member,      {0, SharedGroup, 02775}, Owned{MemberUser, SharedGroup, 0660}, NamePlain,      true,  true},
    {"GroupSetIdKept",      Member,      {0, SharedGroup, 02775}, Owned{MemberUser, SharedGroup, 02770}, NamePlain,     true,  true},
    {"SetIdInPlace",        NobodySaver, {0, 0, 0755},          Owned{Nobody, NoGroup, 06754},       NamePlain,         true,  true},
    // the saver's own file in a group the saver is not in
    {"OwnFileOthersGroup",  NobodySaver, {Nobody, NoGroup, 0755}, Owned{Nobody, SharedGroup, 0664},  NamePlain,         true,  true},
    // what a new file would not carry over
    {"ExtendedAttribute",   NobodySaver, {Nobody, NoGroup, 0755}, Owned{Nobody, NoGroup, 0644},      NamePlain,         true,  true, ExtraFileAttribute},
    {"FolderAccessList",    NobodySaver, {Nobody, NoGroup, 0755}, Owned{Nobody, NoGroup, 0644},      NamePlain,         true,  true, ExtraFolderAcl},
    // a file we may not write at all
    {"OthersFileNotOurs",   NobodySaver, {0, 0, 0777},          Owned{OtherUser, OtherUser, 0644},   NamePlain,         true,  false},
    // one we may write but not read: its old bytes could not be kept
    {"WriteOnlyForUs",      NobodySaver, {0, 0, 0755},          Owned{OtherUser, OtherUser, 0642},   NamePlain,         true,  false},
    // links
    {"HardLink",            NobodySaver, {0, 0, 0777},          Owned{OtherUser, OtherUser, 0666},   NameHardLink,      true,  true},
    {"OwnHardLink",         NobodySaver, {Nobody, NoGroup, 0755}, Owned{Nobody, NoGroup, 0644},      NameHardLink,      true,  true},
    {"SymlinkToFile",       NobodySaver, {0, 0, 0777},          Owned{OtherUser, OtherUser, 0666},   NameLinkToFile,    true,  true},
    {"SymlinkToMissing",    NobodySaver, {0, 0, 0777},          std::nullopt,                        NameLinkToMissing, true,  true},
    {"SymlinkLoop",         NobodySaver, {0, 0, 0777},          std::nullopt,                        NameLinkLoop,      false, false},
    // new files
    {"NewFile",             NobodySaver, {0, 0, 0777},          std::nullopt,                        NamePlain,         true,  true},
    {"NewFileInSticky",     NobodySaver, {0, 0, 01777},         std::nullopt,                        NamePlain,         true,  true},
    {"NewFileReadOnlyFolder", NobodySaver, {0, 0, 0755},        std::nullopt,                        NamePlain,         true,  false},
};
// clang-format on

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.label; }

const Bytes OldBytes(1000, 0x5A);

Bytes newBytes(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

struct Ids {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
    nlink_t links;
};

std::optional<Ids> idsOf(const std::string& name) {
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0) return std::nullopt;
    return Ids{st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino, st.st_nlink};
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Every extended attribute of a file, by name.
std::map<std::string, std::string> attributesOf(const std::string& name) {
    std::map<std::string, std::string> found;
    std::string names(4096, '\0');
    const ssize_t size = llistxattr(name.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
        std::string value(4096, '\0');
        const ssize_t length = lgetxattr(name.c_str(), names.data() + at, value.data(), value.size());
        found[names.data() + at] = value.substr(0, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    }
    return found;
}

// A default access list in the kernel's form: read and write for OtherUser
// as well as the owner.
std::string defaultAccessList() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    constexpr std::uint32_t Version = 2, NoId = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, 6, NoId}, {0x02, 6, OtherUser}, {0x04, 4, NoId}, {0x10, 6, NoId}, {0x20, 4, NoId}};
    std::string list(reinterpret_cast<const char*>(&Version), sizeof Version);
    list.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return list;
}

// The case's folder and files, made by root; the saver's name comes back.
class CaseFolder {
public:
    explicit CaseFolder(const SaveCase& c, const Bytes& old = OldBytes) : folder_(top_.path() / "f") {
        fs::permissions(top_.path(), fs::perms(0755));
        fs::create_directory(folder_);
        if (c.file) make(pic(), old, *c.file);
        switch (c.name) {
            case NamePlain: saved_ = pic(); break;
            case NameHardLink: fs::create_hard_link(pic(), file("other.mrv")); saved_ = pic(); break;
            case NameLinkToFile:
            case NameLinkToMissing: fs::create_symlink("pic.mrv", file("link.mrv")); saved_ = file("link.mrv"); break;
            case NameLinkLoop: fs::create_symlink("loop.mrv", file("loop.mrv")); saved_ = file("loop.mrv"); break;
        }
        setOwner(folder_.string(), c.folder);  // last, as it may shut root's own writes out of nothing
        extraTaken_ = takeExtra(c.extra);
    }
    // False where the file system keeps no such attributes.
    bool extraTaken() const { return extraTaken_; }
    std::string file(const char* name) const { return (folder_ / name).string(); }
    std::string pic() const { return file("pic.mrv"); }
    const std::string& saved() const { return saved_; }
    const fs::path& folder() const { return folder_; }

private:
    bool takeExtra(Extra extra) const {
        if (extra == ExtraFileAttribute) return setxattr(pic().c_str(), "user.comment", "holiday", 7, 0) == 0;
        if (extra == ExtraFolderAcl) {
            const std::string list = defaultAccessList();
            return setxattr(folder_.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) == 0;
        }
        return true;
    }
    static void make(const std::string& name, const Bytes& old, const Owned& owned) {
        writeBytes(name, old);
        setOwner(name, owned);
    }
    static void setOwner(const std::string& name, const Owned& owned) {
        EXPECT_EQ(chown(name.c_str(), owned.uid, owned.gid), 0);
        EXPECT_EQ(chmod(name.c_str(), owned.mode), 0);  // after chown, which may clear set-id bits
    }

    TempDir top_;
    fs::path folder_;
    std::string saved_;
    bool extraTaken_ = true;
};

bool becomeSaver(const Saver& saver) {
    if (saver.uid == 0) return true;
    return setgroups(1, &saver.extraGroup) == 0 && setgid(saver.gid) == 0 && setuid(saver.uid) == 0;
}

// Saves in a child process as saver: 0 for success, 1 for failure.
int saveAs(const Saver& saver, const std::string& name, const Bytes& bytes, const std::function<void()>& prepare = [] {}) {
    return inChildProcess([&] {
        if (!becomeSaver(saver)) return 3;
        umask(022);
        prepare();
        return writeFileSafely(name, bytes) ? 0 : 1;
    });
}

class SaveKeepsFileTest : public ::testing::TestWithParam<std::tuple<SaveCase, bool>> {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to make other users' files";
    }
    const SaveCase& theCase() const { return std::get<0>(GetParam()); }
    bool byRoot() const { return std::get<1>(GetParam()); }
    const Saver& saver() const { return byRoot() ? Root : theCase().user; }
    bool saves() const { return byRoot() ? theCase().rootSaves : theCase().userSaves; }
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<SaveCase, bool>>& info) {
    const auto& [c, root] = info.param;
    return std::string(c.label) + "_" + (root ? Root.label : c.user.label);
}

// What happened in a folder, in order, as inotify saw it.
struct FolderEvent {
    std::string name;
    std::uint32_t mask;
};

class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    std::vector<FolderEvent> events() const {
        std::vector<FolderEvent> found;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t size; (size = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                found.push_back({event->len > 0 ? event->name : "", event->mask});
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return found;
    }

private:
    int fd_;
};

bool mayWriteFolder(const Saver& saver, const fs::path& folder) {
    return inChildProcess([&] { return becomeSaver(saver) && access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 1; }) == 0;
}

// The positions of events on name that carry one of mask's bits.
std::vector<std::size_t> positionsOf(const std::vector<FolderEvent>& events, const std::string& name, std::uint32_t mask) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name && (events[i].mask & mask) != 0) found.push_back(i);
    return found;
}

// The names the folder holds after a save: the same as before, plus pic.mrv
// when the save created it.
void expectNoStrayFile(const CaseFolder& folder, std::set<std::string> before, bool created) {
    if (created) before.insert("pic.mrv");
    EXPECT_EQ(namesIn(folder.folder()), before);
}

void expectLinksKept(const SaveCase& c, const CaseFolder& folder) {
    if (c.name == NameHardLink) {
        EXPECT_EQ(readBytes(folder.file("other.mrv")), readBytes(folder.pic()));
        EXPECT_EQ(idsOf(folder.file("other.mrv"))->inode, idsOf(folder.pic())->inode);
        EXPECT_EQ(idsOf(folder.pic())->links, 2u);
    }
    if (c.name == NameLinkToFile || c.name == NameLinkToMissing) {
        EXPECT_EQ(fs::read_symlink(folder.saved()), "pic.mrv");
    }
    if (c.name == NameLinkLoop) {
        EXPECT_EQ(fs::read_symlink(folder.saved()), "loop.mrv");
    }
}

// Whether the case's file, saved in full, is replaced rather than written in place.
bool savedByReplacing(const SaveCase& c, const Saver& saver) {
    const CaseFolder folder(c);
    const FolderWatch watch(folder.folder());
    return saveAs(saver, folder.saved(), newBytes(768)) == 0 && !positionsOf(watch.events(), "pic.mrv", IN_MOVED_TO).empty();
}

}  // namespace

TEST_P(SaveKeepsFileTest, KeepsOwnerGroupModeAndLinks) {
    const SaveCase& c = theCase();
    const CaseFolder folder(c);
    if (!folder.extraTaken()) GTEST_SKIP() << "the file system here keeps no extended attributes";
    const auto names = namesIn(folder.folder());
    const auto attributes = attributesOf(folder.pic());
    const Bytes bytes = newBytes(768);

    EXPECT_EQ(saveAs(saver(), folder.saved(), bytes), saves() ? 0 : 1);

    const auto after = idsOf(folder.pic());
    if (c.file) {
        ASSERT_TRUE(after);
        EXPECT_EQ(readBytes(folder.pic()), saves() ? bytes : OldBytes);
        EXPECT_EQ(after->uid, c.file->uid);
        EXPECT_EQ(after->gid, c.file->gid);
        EXPECT_EQ(after->mode, c.file->mode);
        EXPECT_EQ(attributesOf(folder.pic()), attributes);
    } else if (saves()) {
        ASSERT_TRUE(after);
        EXPECT_EQ(readBytes(folder.pic()), bytes);
        EXPECT_EQ(after->uid, saver().uid);
        EXPECT_EQ(after->gid, (c.folder.mode & S_ISGID) != 0 ? c.folder.gid : saver().gid);
        EXPECT_EQ(after->mode, 0644u);
    } else {
        EXPECT_FALSE(after);
    }
    expectLinksKept(c, folder);
    expectNoStrayFile(folder, names, !c.file && saves());
}

// A full disk, played by a file size limit of 100 bytes: whichever way the
// save goes, it fails with the old bytes in place and nothing else left in
// the folder. A replacement that cannot be written does not turn into a
// write in place.
TEST_P(SaveKeepsFileTest, FailureHalfWayLeavesTheOldFileAsItWas) {
    const SaveCase& c = theCase();
    const bool replaces = savedByReplacing(c, saver());
    struct Sizes {
        std::size_t old, size;
    };
    // shorter than the old file, longer, and an old file small enough to copy beside it
    for (const auto [oldSize, size] : {Sizes{1000, 768}, Sizes{1000, 6000}, Sizes{60, 768}}) {
        const Bytes old(oldSize, 0x5A);
        const CaseFolder folder(c, old);
        if (!folder.extraTaken()) GTEST_SKIP() << "the file system here keeps no extended attributes";
        const auto names = namesIn(folder.folder());
        const auto before = idsOf(folder.pic());
        const auto attributes = attributesOf(folder.pic());
        const FolderWatch watch(folder.folder());
        const int status = saveAs(saver(), folder.saved(), newBytes(size), [] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(status, 1) << size;
        if (replaces) {
            EXPECT_TRUE(positionsOf(watch.events(), "pic.mrv", IN_MODIFY).empty()) << size;
        }
        if (c.file) {
            EXPECT_EQ(readBytes(folder.pic()), old) << size;
            const auto after = idsOf(folder.pic());
            ASSERT_TRUE(after);
            EXPECT_EQ(after->uid, before->uid);
            EXPECT_EQ(after->gid, before->gid);
            EXPECT_EQ(after->mode, before->mode);
            EXPECT_EQ(attributesOf(folder.pic()), attributes);
        } else {
            EXPECT_FALSE(idsOf(folder.pic())) << size;
        }
        expectLinksKept(c, folder);
        expectNoStrayFile(folder, names, false);
    }
}

// A file saved over in place has its old bytes on disk the whole time: a
// copy beside it is written before the first byte of the file changes and
// removed only after the last, wherever the folder lets the saver make one.
// A file replaced, a new file and a refused save never write to the name.
TEST_P(SaveKeepsFileTest, OldBytesStayOnDiskUntilTheNewOnesAreWritten) {
    const SaveCase& c = theCase();
    const CaseFolder folder(c);
    if (!folder.extraTaken()) GTEST_SKIP() << "the file system here keeps no extended attributes";
    const bool copyBeside = mayWriteFolder(saver(), folder.folder());
    const FolderWatch watch(folder.folder());

    ASSERT_EQ(saveAs(saver(), folder.saved(), newBytes(768)), saves() ? 0 : 1);

    const auto events = watch.events();
    const auto written = positionsOf(events, "pic.mrv", IN_MODIFY);
    if (!saves() || !positionsOf(events, "pic.mrv", IN_MOVED_TO).empty()) {
        EXPECT_TRUE(written.empty());
        return;
    }
    ASSERT_TRUE(c.file) << "a new file is written in place";
    ASSERT_FALSE(written.empty());
    std::set<std::string> copies;  // filled before the first write, there until after the last
    for (const auto& event : events) {
        const auto filled = positionsOf(events, event.name, IN_MODIFY), removed = positionsOf(events, event.name, IN_DELETE);
        if (event.name != "pic.mrv" && !filled.empty() && filled.back() < written.front() && removed.size() == 1 &&
            removed.front() > written.back())
            copies.insert(event.name);
    }
    EXPECT_EQ(copies.size(), copyBeside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveKeepsFileTest, ::testing::Combine(::testing::ValuesIn(SaveCases), ::testing::Bool()),
                         caseName);
