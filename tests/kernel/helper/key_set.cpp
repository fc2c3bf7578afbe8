// A keyboard-type buzzer set made with uinput: ten digit keys, named to the program with
// --keyboard-buzzers, so its first four keys (1-4) are buzzers 1-4. The set's own read-back node
// stands for every other reader of the keyboard (the desktop, and through it the show's keys):
// while the program has the set it must see none of its keys, and after the program ends it must
// see them again.
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cases.h"
#include "follow.h"

namespace rig {
namespace {

int fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

bool file_there(const char* path) { return std::ifstream(path).good(); }

}  // namespace

int run_key_set(const char* record_path, const char* ended, const char* ready) {
    Pad set;
    const std::vector<int> digits = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0};
    if (!set.create_keyboard("QB Buzz Keys", digits)) return 2;
    {
        std::ofstream out(std::string(ready) + ".part");
        out << set.node() << "\n";
    }
    if (std::rename((std::string(ready) + ".part").c_str(), ready) != 0) return 2;

    Follower record(record_path);
    std::string line;
    if (!record.next_event("question", line, 60000000)) return fail("no question opened");
    bool ok = true;
    // Key 2 buzzes in as contestant 2; its stamp is the kernel's, taken within the write.
    const std::int64_t before = now_us();
    set.write_report(1u << 1, true);
    const std::int64_t after = now_us();
    sleep_us(200000);
    const std::vector<std::int64_t> seen = set.stamps();
    set.write_report(1u << 1, false);
    if (!record.next_event("buzz", line)) return fail("key 2 of the set did not buzz in");
    const std::int64_t t = number(line, "t_us");
    std::printf("key set: key 2 buzzes in: %s (written between %lld and %lld)\n", line.c_str(),
                static_cast<long long>(before), static_cast<long long>(after));
    if (number(line, "contestant") != 2) ok = fail("key 2 is not contestant 2");
    if (t < before || t > after) ok = fail("the buzz is not stamped within the kernel's write");
    if (!seen.empty()) ok = fail("another reader of the keyboard saw its key: it was not taken over");
    // Digits typed on the set while the answer is judged reach nobody else either.
    set.write_report(1u << 2, true);
    set.write_report(1u << 2, false);
    sleep_us(100000);
    if (!set.stamps().empty()) ok = fail("another reader saw a digit of the set");
    std::printf("key set: while the program runs, no other reader sees its keys: %s\n", seen.empty() ? "ok" : "WRONG");
    {
        std::ofstream out(std::string(ready) + ".buzzed");
        out << "1\n";
    }
    // Once the program has ended, the keyboard is everyone's again.
    for (int tries = 0; tries < 3000 && !file_there(ended); ++tries) sleep_us(20000);
    if (!file_there(ended)) return fail("the show did not end");
    set.write_report(1u << 0, true);
    sleep_us(50000);
    const bool released = !set.stamps().empty();
    set.write_report(1u << 0, false);
    std::printf("key set: after the program ended, another reader sees its keys: %s\n", released ? "ok" : "WRONG");
    if (!released) ok = fail("the keyboard stayed taken over after the program ended");
    return ok ? 0 : 1;
}

}  // namespace rig
