// Saving over a file keeps the file the user had: owner, group, mode, hard
// links and symbolic links, whoever saves and whatever the folder allows,
// and loses nothing when the write fails half-way.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <set>

#include "TempDir.h"
#include "files/FileIo.h"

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

struct SaveCase {
    const char* label;
    Saver user;                 // the unprivileged saver; root saves as well
    Owned folder;
    std::optional<Owned> file;  // pic.mrv with 1000 old bytes, or none
    Name name;
    bool rootSaves, userSaves;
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
    // a file we may not write at all
    {"OthersFileNotOurs",   NobodySaver, {0, 0, 0777},          Owned{OtherUser, OtherUser, 0644},   NamePlain,         true,  false},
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

// The case's folder and files, made by root; the saver's name comes back.
class CaseFolder {
public:
    explicit CaseFolder(const SaveCase& c) : folder_(top_.path() / "f") {
        fs::permissions(top_.path(), fs::perms(0755));
        fs::create_directory(folder_);
        if (c.file) make(pic(), *c.file);
        switch (c.name) {
            case NamePlain: saved_ = pic(); break;
            case NameHardLink: fs::create_hard_link(pic(), file("other.mrv")); saved_ = pic(); break;
            case NameLinkToFile:
            case NameLinkToMissing: fs::create_symlink("pic.mrv", file("link.mrv")); saved_ = file("link.mrv"); break;
            case NameLinkLoop: fs::create_symlink("loop.mrv", file("loop.mrv")); saved_ = file("loop.mrv"); break;
        }
        setOwner(folder_.string(), c.folder);  // last, as it may shut root's own writes out of nothing
    }
    std::string file(const char* name) const { return (folder_ / name).string(); }
    std::string pic() const { return file("pic.mrv"); }
    const std::string& saved() const { return saved_; }
    const fs::path& folder() const { return folder_; }

private:
    static void make(const std::string& name, const Owned& owned) {
        writeBytes(name, OldBytes);
        setOwner(name, owned);
    }
    static void setOwner(const std::string& name, const Owned& owned) {
        EXPECT_EQ(chown(name.c_str(), owned.uid, owned.gid), 0);
        EXPECT_EQ(chmod(name.c_str(), owned.mode), 0);  // after chown, which may clear set-id bits
    }

    TempDir top_;
    fs::path folder_;
    std::string saved_;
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

}  // namespace

TEST_P(SaveKeepsFileTest, KeepsOwnerGroupModeAndLinks) {
    const SaveCase& c = theCase();
    const CaseFolder folder(c);
    const auto names = namesIn(folder.folder());
    const Bytes bytes = newBytes(768);

    EXPECT_EQ(saveAs(saver(), folder.saved(), bytes), saves() ? 0 : 1);

    const auto after = idsOf(folder.pic());
    if (c.file) {
        ASSERT_TRUE(after);
        EXPECT_EQ(readBytes(folder.pic()), saves() ? bytes : OldBytes);
        EXPECT_EQ(after->uid, c.file->uid);
        EXPECT_EQ(after->gid, c.file->gid);
        EXPECT_EQ(after->mode, c.file->mode);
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

// A full disk, played by a file size limit: whichever way the save goes, it
// fails with the old bytes in place and nothing else left in the folder.
TEST_P(SaveKeepsFileTest, FailureHalfWayLeavesTheOldFileAsItWas) {
    const SaveCase& c = theCase();
    for (const std::size_t size : {768u, 6000u}) {
        const CaseFolder folder(c);
        const auto names = namesIn(folder.folder());
        const auto before = idsOf(folder.pic());
        const int status = saveAs(saver(), folder.saved(), newBytes(size), [] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(status, 1) << size;
        if (c.file) {
            EXPECT_EQ(readBytes(folder.pic()), OldBytes) << size;
            const auto after = idsOf(folder.pic());
            ASSERT_TRUE(after);
            EXPECT_EQ(after->uid, before->uid);
            EXPECT_EQ(after->gid, before->gid);
            EXPECT_EQ(after->mode, before->mode);
        } else {
            EXPECT_FALSE(idsOf(folder.pic())) << size;
        }
        expectLinksKept(c, folder);
        expectNoStrayFile(folder, names, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveKeepsFileTest, ::testing::Combine(::testing::ValuesIn(SaveCases), ::testing::Bool()),
                         caseName);
