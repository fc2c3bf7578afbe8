// DOS names on the Linux file system: backslashes, drive letters, case-insensitive components.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pc/dos_file.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

class DosFile : public ::testing::Test {
protected:
    qbtest::WorkDir dir_;
};

struct ResolveCase {
    const char* on_disk;  // created below the test directory
    const char* dos_name;
    const char* expected;  // relative to the test directory
    const char* name;
};
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.dos_name; }

class Resolve : public DosFile, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(Resolve, FindsTheFileOnDisk) {
    const ResolveCase& c = GetParam();
    dir_.write(c.on_disk, "x");
    EXPECT_EQ(pc::resolve_dos_path(c.dos_name), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Resolve,
    ::testing::Values(ResolveCase{"A.PCX", "A.PCX", "A.PCX", "SameCase"},
                      ResolveCase{"a.pcx", "A.PCX", "a.pcx", "OtherCase"},
                      ResolveCase{"pics/team/a.gif", "PICS\\TEAM\\A.GIF", "pics/team/a.gif", "BackslashFolders"},
                      ResolveCase{"Pics/A.Bin", "PICS/A.BIN", "Pics/A.Bin", "MixedCaseFolder"},
                      ResolveCase{"a.pcx", "MISSING\\A.PCX", "MISSING/A.PCX", "MissingFolderKeepsTheName"}),
    qbtest::ByName{});

TEST_F(DosFile, ExactMatchWinsOverCaseInsensitiveOnes) {
    dir_.write("a.pcx", "lower");
    dir_.write("A.PCX", "upper");
    dir_.write("A.pcx", "mixed");
    EXPECT_EQ(pc::resolve_dos_path("a.pcx"), "a.pcx");
    // Several case-insensitive matches and no exact one: the first in byte order.
    EXPECT_EQ(pc::resolve_dos_path("a.PCX"), "A.PCX");
}

TEST_F(DosFile, DriveLetterNamesTheRoot) {
    EXPECT_EQ(pc::resolve_dos_path("C:\\"), "/");
    dir_.write("Art/Hello.pcx", "x");
    const std::string dos = "C:" + dir_.path().string() + "\\ART\\HELLO.PCX";
    EXPECT_EQ(pc::resolve_dos_path(dos.c_str()), (dir_.path() / "Art/Hello.pcx").string());
}

TEST_F(DosFile, AccessTestReportsWhyItFailed) {
    dir_.write("here.ini", "x");
    EXPECT_EQ(pc::dos_access_read("HERE.INI"), 0);
    EXPECT_EQ(pc::dos_access_read("GONE.INI"), ENOENT);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(pc::dos_access_read(""), ENOENT);
}

TEST_F(DosFile, AccessDeniedIsEacces) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    dir_.write("locked.ini", "x");
    std::filesystem::permissions(dir_.path() / "locked.ini", std::filesystem::perms::none);
    EXPECT_EQ(pc::dos_access_read("LOCKED.INI"), EACCES);
}

TEST_F(DosFile, OpenReadsThroughTheResolver) {
    dir_.write("sub/data.bin", "abc");
    pc::DosFile f;
    ASSERT_TRUE(f.open("SUB\\DATA.BIN"));
    EXPECT_EQ(f.length(), 3u);
    char bytes[8] = {};
    EXPECT_EQ(f.read(bytes, sizeof bytes), 3u);
    EXPECT_STREQ(bytes, "abc");
    EXPECT_FALSE(f.open("SUB\\NONE.BIN"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(f.is_open());
}

// Names that are not regular files: refused by the access test and by the open alike, without
// blocking (a FIFO with no writer would hold a blocking open for ever; the alarm ends the test
// binary instead).
struct SpecialCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
    int error;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialName : public DosFile, public ::testing::WithParamInterface<SpecialCase> {
protected:
    void SetUp() override {
        DosFile::SetUp();
        ::alarm(10);
    }
    void TearDown() override {
        ::alarm(0);
        DosFile::TearDown();
    }
};

TEST_P(SpecialName, IsRefusedWithoutBlocking) {
    const SpecialCase& c = GetParam();
    c.make(dir_.path() / "special.ans");
    EXPECT_EQ(pc::dos_access_read("SPECIAL.ANS"), c.error);
    pc::DosFile f;
    EXPECT_FALSE(f.open("SPECIAL.ANS"));
    EXPECT_EQ(errno, c.error);
    EXPECT_FALSE(f.is_open());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialName,
    ::testing::Values(
        SpecialCase{"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, EACCES},
        SpecialCase{"LinkToDevZero",
                    [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, EACCES},
        SpecialCase{"Directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, EISDIR},
        SpecialCase{
            "DanglingLink",
            [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.parent_path() / "gone", p); },
            ENOENT}),
    [](const ::testing::TestParamInfo<SpecialCase>& p) { return std::string(p.param.name); });

TEST_F(DosFile, AFifoPutInPlaceAfterTheAccessTestIsNotOpened) {
    ::alarm(10);
    dir_.write("show.ans", "text");
    ASSERT_EQ(pc::dos_access_read("SHOW.ANS"), 0);
    std::filesystem::remove(dir_.path() / "show.ans");
    ASSERT_EQ(::mkfifo((dir_.path() / "show.ans").c_str(), 0644), 0);
    pc::DosFile f;
    EXPECT_FALSE(f.open("SHOW.ANS"));
    EXPECT_EQ(errno, EACCES);
    ::alarm(0);
}

TEST_F(DosFile, ReadsEndAtTheLengthTheFileHadWhenOpened) {
    dir_.write("grows.ans", "0123456789");
    pc::DosFile f;
    ASSERT_TRUE(f.open("GROWS.ANS"));
    {
        std::ofstream more(dir_.path() / "grows.ans", std::ios::binary | std::ios::app);
        more << std::string(5000, 'x');
    }
    char bytes[8192];
    EXPECT_EQ(f.read(bytes, sizeof bytes), 10u);
    EXPECT_EQ(std::string(bytes, 10), "0123456789");
    EXPECT_EQ(f.read(bytes, sizeof bytes), 0u);
    EXPECT_FALSE(f.failed());
    EXPECT_TRUE(f.close());
}

// The directory index: a name that differs only in case, added beside another with the folder's
// modification time set back, is still seen (it comes first in byte order), and one removed is
// no longer given.
TEST_F(DosFile, IndexSeesNamesAddedOrRemovedWithTheFolderTimeRestored) {
    const std::filesystem::path folder = dir_.path() / "pics";
    dir_.write("pics/b.pcx", "lower");
    EXPECT_EQ(pc::resolve_dos_path("PICS\\B.PCX"), "pics/b.pcx");
    EXPECT_EQ(pc::resolve_dos_path("PICS\\C.PCX"), "pics/C.PCX") << "a miss, indexed";

    struct stat before {};
    ASSERT_EQ(::stat(folder.c_str(), &before), 0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    dir_.write("pics/B.pcx", "mixed");
    dir_.write("pics/c.PCX", "new");
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    EXPECT_EQ(pc::resolve_dos_path("PICS\\B.PCX"), "pics/B.pcx");
    EXPECT_EQ(pc::resolve_dos_path("PICS\\C.PCX"), "pics/c.PCX");

    std::filesystem::remove(folder / "B.pcx");
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    EXPECT_EQ(pc::resolve_dos_path("PICS\\B.PCX"), "pics/b.pcx");
}

// Changes made within one tick of the file system's clock leave the folder's times as they were
// when it was read: the index must not rely on them.
TEST_F(DosFile, IndexSeesANameAddedRightAfterTheFolderWasRead) {
    for (int round = 0; round < 20; ++round) {
        const std::string folder = "round" + std::to_string(round);
        dir_.write(folder + "/x.gif", "x");
        ASSERT_EQ(pc::resolve_dos_path((folder + "\\X.GIF").c_str()), folder + "/x.gif");
        dir_.write(folder + "/X.gif", "x");
        EXPECT_EQ(pc::resolve_dos_path((folder + "\\X.GIF").c_str()), folder + "/X.gif") << "round " << round;
    }
}

}  // namespace
