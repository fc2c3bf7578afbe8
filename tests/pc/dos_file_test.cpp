// DOS names on the Linux file system: backslashes, drive letters, case-insensitive components.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "pc/dos_file.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

class DosFile : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(old_dir_); }

    qbtest::TempDir dir_;
    std::filesystem::path old_dir_;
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
    std::FILE* f = pc::dos_fopen("SUB\\DATA.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::dos_file_length(f), 3);
    std::fclose(f);
    EXPECT_EQ(pc::dos_fopen("SUB\\NONE.BIN", "rt"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
