// --resume last: the newest record of this quiz folder in the default folder of records. The
// newest by the start its quiz line names, not by the file's time of change; records of other
// folders, of versions that named no folder, damaged first lines and files that are no record are
// passed over, and a FIFO does not hold the search up. The quiz line names the place once set.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/record/last_record.h"
#include "frontend/record/show_lines.h"
#include "support/case_name.h"
#include "support/program_run.h"

namespace {

// A record's first line naming folder and its start; more lines after it.
std::string record_of(const std::string& folder, long long started_us) {
    return R"({"event":"quiz","t_us":5,"contestants":[{"contestant":1,"name":"Ada"}],"folder":")" + folder +
           R"(","started_us":)" + std::to_string(started_us) + "}\n" + R"({"event":"question","t_us":9,"number":1})" +
           "\n";
}

struct File {
    const char* name;
    std::string text;
    long long mtime_s;  // its time of change, seconds since 1970
};

struct LastCase {
    const char* name;
    std::vector<File> files;
    const char* newest;  // "" for none
};
void PrintTo(const LastCase& c, std::ostream* os) { *os << c.name; }

const std::string kHere = "/home/quiz/night";

class LastRecord : public ::testing::TestWithParam<LastCase> {};

TEST_P(LastRecord, IsTheNewestStartOfThisFolder) {
    qbtest::TempDir dir;
    for (const File& f : GetParam().files) {
        dir.write(f.name, f.text);
        const std::string path = (dir.path() / f.name).string();
        const timeval times[2] = {{f.mtime_s, 0}, {f.mtime_s, 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }
    const record::LastRecord last = record::find_last_record(dir.path().string(), kHere);
    const std::string newest = GetParam().newest;
    EXPECT_EQ(last.path, newest.empty() ? "" : (dir.path() / newest).string());
    if (newest.empty()) {
        EXPECT_EQ(last.message, "no press record of the quiz folder " + kHere + " in " + dir.path().string() +
                                    ": give the record's path (records of earlier versions name no folder)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LastRecord,
    ::testing::Values(LastCase{"NewestStartNotNewestChange",
                               {{"a.jsonl", record_of(kHere, 2000), 100}, {"b.jsonl", record_of(kHere, 1000), 900}},
                               "a.jsonl"},
                      LastCase{"AnotherFoldersNewerRecordPassedOver",
                               {{"a.jsonl", record_of(kHere, 1000), 100},
                                {"b.jsonl", record_of("/home/quiz/other", 3000), 100},
                                {"c.jsonl", record_of(kHere + "/sub", 3000), 100}},
                               "a.jsonl"},
                      LastCase{"RecordsNamingNoFolderNeverCount",
                               {{"old.jsonl",
                                 R"({"event":"quiz","t_us":5,"contestants":[{"contestant":1,"name":"Ada"}]})"
                                 "\n",
                                 900}},
                               ""},
                      LastCase{"DamagedOrForeignFirstLinesPassedOver",
                               {{"cut.jsonl", record_of(kHere, 5000).substr(0, 60), 100},
                                {"q.jsonl",
                                 R"({"event":"question","folder":"/home/quiz/night","started_us":9000})"
                                 "\n",
                                 100},
                                {"text.jsonl", "not json\n", 100},
                                {"notes.txt", record_of(kHere, 9000), 100},
                                {"a.jsonl", record_of(kHere, 1000), 100}},
                               "a.jsonl"},
                      LastCase{"SameStartTheLaterName",
                               {{"2026-01-05_20-15-00.jsonl", record_of(kHere, 1000), 100},
                                {"2026-01-05_20-15-00-2.jsonl", record_of(kHere, 1000), 100}},
                               "2026-01-05_20-15-00-2.jsonl"},
                      LastCase{"AnEmptyFolder", {}, ""}),
    qbtest::ByName());

TEST(LastRecordSearch, AMissingFolderAFifoAndNoFolderAtAllAreSaid) {
    qbtest::TempDir dir;
    const std::string missing = (dir.path() / "records").string();
    EXPECT_EQ(record::find_last_record(missing, kHere).message,
              "no press record of the quiz folder " + kHere + " in " + missing +
                  ": give the record's path (records of earlier versions name no folder)");
    const std::string fifo = (dir.path() / "stuck.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    dir.write("a.jsonl", record_of(kHere, 1000));
    EXPECT_EQ(record::find_last_record(dir.path().string(), kHere).path, (dir.path() / "a.jsonl").string());
    EXPECT_EQ(record::find_last_record("", kHere).message,
              "no folder of press records to look in (neither XDG_STATE_HOME nor HOME is set)");
}

// The real program sets the place; the quiz line then names it after the contestants, and a
// folder with a quote in its name is escaped and still found.
TEST(QuizLine, NamesThePlaceOnceSet) {
    std::array<show::SetupContestant, 4> quiz{};
    quiz[0] = {"Ada", true};
    EXPECT_EQ(record::quiz_line(7, quiz), R"({"event":"quiz","t_us":7,"contestants":[{"contestant":1,"name":"Ada"}]})");
    const std::string folder = "/home/quiz/\"odd\" night";
    record::set_quiz_place({folder, 1767225600123456});
    const std::string line = record::quiz_line(7, quiz);
    record::set_quiz_place({});
    EXPECT_EQ(line, R"({"event":"quiz","t_us":7,"contestants":[{"contestant":1,"name":"Ada"}],)"
                    R"("folder":"/home/quiz/\"odd\" night","started_us":1767225600123456})");
    qbtest::TempDir dir;
    dir.write("a.jsonl", line + "\n");
    EXPECT_EQ(record::find_last_record(dir.path().string(), folder).path, (dir.path() / "a.jsonl").string());
}

}  // namespace
