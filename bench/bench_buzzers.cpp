// The real program with two FIFO buzzers (QUIZBELL_INPUT_DIR) on a virtual X server, SDL's disk
// audio driver, its trace on (QUIZBELL_TRACE): what waiting costs, how long a press takes from
// its time stamp to the game port, and from a buzz to the first frame that shows the contestant's
// picture. Figures come from /proc and from the program's own trace and press record.
//   BM_WaitingOnTextScreen  wake-ups a second (all threads) and CPU while the open question's
//                           text screen (with its blinking cursor) waits for a buzz
//   BM_StampToPort          a report's stamp to its change reaching the port (settle window 2 ms)
//   BM_BuzzToPicture        a press's stamp to the frame that shows the 640 x 480 picture (not the
//                           black one of its mode before it), and the tone to that frame
//   BM_WaitingWithHostView  as BM_WaitingOnTextScreen with the host view's window open beside the
//                           show (--host-window): its running time is drawn once a second
//   BM_BuzzToPhoto          (QB_BUZZ_PHOTO) BM_BuzzToPicture with a 12-megapixel phone JPEG, beside
//                           the goal: the settle window, the photo's decode and draw (timed in this
//                           process, as bench_photos does), one display frame and 3 ms
//   BM_BuzzToAnimation      (5: 10 frames of 640 x 480; 6: 100 frames of 1024 x 768, shown in
//                           640 x 480) a press's stamp to the animation's first frame: decoded
//                           afresh (its file touched before each buzz) and kept from the last
//                           showing, beside its first frame as a one-frame GIF (the floor)
// Skipped when Xvfb, xdotool or ImageMagick's convert is missing. Times are medians over the
// trials; each benchmark runs once (manual time). Built six times (QB_BUZZER_BENCH 1 to 6), one
// benchmark each, as the CSV the bench table reads needs the same counters on every row.
// QB_BENCH_QUIZBELL names another build of the program to measure (an older one, say).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "real_program.h"
#include "support/button_report.h"
#ifdef QB_BUZZ_PHOTO
#include "frontend/script/virtual_machine.h"
#include "media/show_file.h"
#endif

#ifndef QB_BUZZER_BENCH
#define QB_BUZZER_BENCH 1
#endif
#ifndef QB_QUIZBELL_PATH
#define QB_QUIZBELL_PATH "quizbell"
#endif

namespace {

[[maybe_unused]] constexpr int kStampTrials = 60;
[[maybe_unused]] constexpr int kPictureTrials = 20;
[[maybe_unused]] constexpr int kWaitSeconds = 5;
constexpr std::int64_t kTimeoutUs = 10000000;

#ifdef QB_BUZZ_PHOTO
constexpr const char* kPicture = "PHONE.JPG";
// A 12-megapixel photo as phones write it (chroma at half resolution), as detailed at the screen's
// size as a phone photo is: a smooth plasma enlarged.
void make_phone_photo(const std::string& path) {
    bench::run({"convert", "-seed", "4", "-size", "800x600", "plasma:", "-resize", "4000x3000!", "-sampling-factor",
                "2x2", "-quality", "90", path});
}
#else
constexpr const char* kPicture = "BIG.GIF";
#endif

#if QB_BUZZER_BENCH >= 5
#if QB_BUZZER_BENCH == 5
constexpr const char* kPlasmaSize = "640x480";
constexpr const char* kPlasmaScale = "100%";
constexpr int kAnimationFrames = 10;
#else
// Plasma of a quarter the size blown up (not dithered): 100 frames of 1024 x 768 under the
// 32 MB a picture file may take.
constexpr const char* kPlasmaSize = "256x192";
constexpr const char* kPlasmaScale = "400%";
constexpr int kAnimationFrames = 100;
#endif
constexpr int kDistinctFrames = 10;
#endif

using bench::lines_of;
using bench::median;
using bench::now_us;
using bench::read_file;
using bench::run;
using bench::spawn;
using bench::worst;

// The number after `key` in a line ("key 123" or "\"key\":123"), or -1.
[[maybe_unused]] long long number_after(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
}

// One press or release of button 0 on a FIFO buzzer, stamped t_us.
[[maybe_unused]] void write_report(int fd, bool down, std::int64_t t_us) {
    const auto events = qbtest::button_report(0, down, t_us);
    [[maybe_unused]] const ssize_t written = ::write(fd, events.data(), sizeof events);
}

// The program under test, started once for all the benchmarks.
class Show {
public:
    static Show& get() {
        static Show show;
        return show;
    }
    const std::string& error() const { return error_; }

    // Waits for the next record line with this event after the lines already seen.
    bool next_event(const char* event, std::string& line) {
        const std::string wanted = std::string("\"event\":\"") + event + "\"";
        const std::int64_t until = now_us() + kTimeoutUs;
        while (now_us() < until) {
            const std::vector<std::string> lines = lines_of(read_file(dir_ + "/record.jsonl"));
            for (; seen_ < lines.size(); ++seen_)
                if (lines[seen_].find(wanted) != std::string::npos) {
                    line = lines[seen_++];
                    return true;
                }
            ::usleep(500);
        }
        return false;
    }
    // The trace lines so far.
    std::vector<std::string> trace() const { return lines_of(read_file(dir_ + "/trace")); }
    pid_t pid() const { return program_; }
    const std::string& dir() const { return dir_; }
    int fifo(int contestant) const { return fifos_[contestant - 1]; }
    // The host judges the answer correct with no points: the next question opens.
    void next_question() {
        run({"xdotool", "key", "--delay", "30", "c", "Return"});
        std::string line;
        next_event("question", line);
    }

    ~Show() {
        if (program_ > 0) {
            kill(program_, SIGTERM);
            waitpid(program_, nullptr, 0);
        }
        for (int fd : fifos_)
            if (fd >= 0) ::close(fd);
        if (!dir_.empty() && std::getenv("QB_BENCH_KEEP") == nullptr) run({"rm", "-rf", dir_});
    }

private:
    Show() {
        if (!display_.error().empty() || !bench::on_path("convert")) {
            error_ = display_.error().empty() ? "ImageMagick's convert is not installed" : display_.error();
            return;
        }
        char pattern[] = "/tmp/quizbell-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            error_ = "no temporary folder";
            return;
        }
        dir_ = pattern;
        make_quiz();
        start_program();
    }

    void make_quiz() {
#if QB_BUZZER_BENCH >= 5
        // Contestant 1's picture: the animation's first frame alone, the floor; contestant 2's: the
        // animation, plasma frames each with a table of its own after the first, as ImageMagick
        // writes them.
        std::ofstream(dir_ + "/QUIZBELL.INI")
            << "CHECKPORT = YES\r\nMOUSE = NO\r\nLEARN = NO\r\nGAME = UNLOCKED\r\nSCOREBOARD = NO\r\n"
               "PLAYER 1 = STILL.GIF\r\nPLAYER 2 = ANIM.GIF\r\nUNLOCKED = OPEN.BIN\r\n";
        std::vector<std::string> make{"convert", "-delay", "10", "-loop", "0"};
        for (int i = 0; i < kDistinctFrames; ++i)
            for (const std::string part :
                 {"(", "-size", kPlasmaSize, "-seed", "", "plasma:fractal", "-scale", kPlasmaScale, ")"})
                make.push_back(part.empty() ? std::to_string(i + 1) : part);
        if (kAnimationFrames > kDistinctFrames) {
            make.emplace_back("-duplicate");
            make.push_back(std::to_string(kAnimationFrames / kDistinctFrames - 1) + ",0-" +
                           std::to_string(kDistinctFrames - 1));
        }
        make.insert(make.end(), {"+dither", "-colors", "256", dir_ + "/ANIM.GIF"});
        run(make);
        run({"convert", dir_ + "/ANIM.GIF[0]", dir_ + "/STILL.GIF"});
#else
        std::ofstream(dir_ + "/QUIZBELL.INI")
            << "CHECKPORT = YES\r\nMOUSE = NO\r\nLEARN = NO\r\nGAME = UNLOCKED\r\nSCOREBOARD = NO\r\n"
               "PLAYER 1 = "
            << kPicture << "\r\nPLAYER 2 = P2.BIN\r\nUNLOCKED = OPEN.BIN\r\n";
#endif
        // Text screens of blanks, attribute 0x20 and 0x50.
        for (const auto& [name, attribute] : {std::pair{"OPEN.BIN", 0x20}, std::pair{"P2.BIN", 0x50}}) {
            std::string cells;
            for (int i = 0; i < 2000; ++i) cells += std::string{' ', static_cast<char>(attribute)};
            std::ofstream(dir_ + "/" + name, std::ios::binary) << cells;
        }
#ifdef QB_BUZZ_PHOTO
        make_phone_photo(dir_ + "/" + kPicture);
#elif QB_BUZZER_BENCH < 5
        run({"convert", "-size", "640x480", "xc:", "+noise", "Random", "-colors", "256", dir_ + "/BIG.GIF"});
#endif
        ::mkdir((dir_ + "/input").c_str(), 0700);
        ::mkfifo((dir_ + "/input/event0").c_str(), 0600);
        ::mkfifo((dir_ + "/input/event1").c_str(), 0600);
    }

    void start_program() {
        setenv("QUIZBELL_INPUT_DIR", (dir_ + "/input").c_str(), 1);
        setenv("QUIZBELL_TRACE", "1", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ + "/audio.raw").c_str(), 1);
        if (chdir(dir_.c_str()) != 0) {
            error_ = "cannot enter the quiz folder";
            return;
        }
        const char* program = std::getenv("QB_BENCH_QUIZBELL");  // another build to measure
        std::vector<std::string> args{program != nullptr ? program : QB_QUIZBELL_PATH, "--record",
                                      dir_ + "/record.jsonl"};
        if (QB_BUZZER_BENCH == 4) args.push_back("--host-window");
        program_ = spawn(args, dir_ + "/out", dir_ + "/trace");
        std::string line;
        if (!next_event("question", line)) {
            error_ = "the program did not open a question";
            return;
        }
        // Once the program holds them open: a FIFO without a reader cannot be opened to write.
        fifos_[0] = ::open((dir_ + "/input/event0").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        fifos_[1] = ::open((dir_ + "/input/event1").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifos_[0] < 0 || fifos_[1] < 0) error_ = "cannot write to the FIFO buzzers";
        run({"sh", "-c", "xdotool search --sync --onlyvisible --name '^QuizBell( |$)' windowfocus"});
    }

    bench::VirtualDisplay display_;
    std::string error_;
    std::string dir_;
    pid_t program_ = -1;
    int fifos_[2] = {-1, -1};
    std::size_t seen_ = 0;
};

#if QB_BUZZER_BENCH == 1 || QB_BUZZER_BENCH == 4
void measure_waiting(benchmark::State& state) {
    Show& show = Show::get();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    for (auto _ : state) {
        ::sleep(2);  // past the brisk passes after the question opened
        const bench::Cost cost = bench::measure_cost(show.pid(), kWaitSeconds);
        state.SetIterationTime(kWaitSeconds);
        state.counters["wakeups_per_s"] = cost.wakeups_per_s;
        state.counters["main_line_wakeups_per_s"] = cost.main_line_wakeups_per_s;
        state.counters["cpu_percent"] = cost.cpu_percent;
    }
}
#endif

#if QB_BUZZER_BENCH == 1
void BM_WaitingOnTextScreen(benchmark::State& state) { measure_waiting(state); }
BENCHMARK(BM_WaitingOnTextScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#if QB_BUZZER_BENCH == 4
void BM_WaitingWithHostView(benchmark::State& state) { measure_waiting(state); }
BENCHMARK(BM_WaitingWithHostView)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#if QB_BUZZER_BENCH == 2
void BM_StampToPort(benchmark::State& state) {
    Show& show = Show::get();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    for (auto _ : state) {
        // Contestant 2 buzzes first (a text screen), then presses on while being judged.
        std::vector<std::int64_t> stamps;
        for (int i = 0; i < kStampTrials; ++i) {
            const std::int64_t t = now_us();
            write_report(show.fifo(2), i % 2 == 0, t);
            stamps.push_back(t);
            ::usleep(15000);
        }
        write_report(show.fifo(2), false, now_us());
        ::usleep(100000);
        std::vector<double> latency_ms;
        for (const std::string& line : show.trace()) {
            const long long stamp = number_after(line, " stamp_us ");
            const long long pushed = number_after(line, " pushed_us ");
            if (stamp < 0 || pushed < 0 || std::find(stamps.begin(), stamps.end(), stamp) == stamps.end()) continue;
            latency_ms.push_back(static_cast<double>(pushed - stamp) / 1000.0);
        }
        state.SetIterationTime(median(latency_ms) / 1000.0);
        state.counters["median_ms"] = median(latency_ms);
        state.counters["worst_ms"] = worst(latency_ms);
        state.counters["changes"] = static_cast<double>(latency_ms.size());
        show.next_question();
    }
}
BENCHMARK(BM_StampToPort)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#if QB_BUZZER_BENCH == 3
struct ToneThenPicture {
    long long tone_us = -1;   // the buzz's tone starting after the stamp
    long long frame_us = -1;  // the frame that shows the picture; -1 for none
};

// A picture's mode is set, and presented black, before its file is read: the frame that shows
// the picture is the last one presented before the screen stays still for this long.
constexpr std::int64_t kStillUs = 300000;

// Waits up to a second for the trace to show the buzz's tone and then the picture's frames, until
// they stop.
ToneThenPicture tone_then_picture(Show& show, std::int64_t stamp) {
    ToneThenPicture seen;
    for (int tries = 0; tries < 200; ++tries) {
        ::usleep(5000);
        for (const std::string& t : show.trace()) {
            const long long at = number_after(t, " at_us ");
            if (at <= stamp) continue;
            if (seen.tone_us < 0 && t.find(" tone 1000 ") != std::string::npos) seen.tone_us = at;
            if (seen.tone_us >= 0 && t.find(" present ") != std::string::npos &&
                t.find(" mode 3 ") == std::string::npos)
                seen.frame_us = std::max(seen.frame_us, at);
        }
        if (seen.frame_us >= 0 && now_us() - seen.frame_us > kStillUs) break;
    }
    return seen;
}

#ifdef QB_BUZZ_PHOTO
constexpr double kSettleMs = 2;
constexpr double kDisplayFrameMs = 1000.0 / 60;  // the program's frames on a 60 Hz display
constexpr int kPhotoShows = 15;

// show_file of the same photo, in the true-colour mode the show draws it in.
std::vector<double> photo_decode_draw_ms() {
    const std::string path = Show::get().dir() + "/" + kPicture;
    enable_svga();
    std::vector<double> ms;
    show_file(path.c_str());  // the mode is set
    for (int i = 0; i < kPhotoShows; ++i) {
        const std::int64_t start = now_us();
        show_file(path.c_str());
        ms.push_back(static_cast<double>(now_us() - start) / 1000.0);
        script::clear_log();
    }
    return ms;
}
#endif

void BM_BuzzToPicture(benchmark::State& state) {
    Show& show = Show::get();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        std::vector<double> to_frame_ms, drawing_ms;
        for (int i = 0; i < kPictureTrials; ++i) {
            // At any phase of the cursor's blink.
            ::usleep(static_cast<useconds_t>(150000 + random() % 300000));
            const std::int64_t stamp = now_us();
            write_report(show.fifo(1), true, stamp);
            std::string line;
            show.next_event("buzz", line);
            write_report(show.fifo(1), false, now_us());
            const auto [tone, frame] = tone_then_picture(show, stamp);
            if (frame > 0) {
                to_frame_ms.push_back(static_cast<double>(frame - stamp) / 1000.0);
                drawing_ms.push_back(static_cast<double>(frame - tone) / 1000.0);
            }
            show.next_question();
        }
        state.SetIterationTime(median(to_frame_ms) / 1000.0);
        state.counters["median_ms"] = median(to_frame_ms);
        state.counters["worst_ms"] = worst(to_frame_ms);
        state.counters["decode_draw_median_ms"] = median(drawing_ms);
        state.counters["trials"] = static_cast<double>(to_frame_ms.size());
#ifdef QB_BUZZ_PHOTO
        // The photo's own decode and draw, by the program's code in this process.
        const std::vector<double> own = photo_decode_draw_ms();
        const double goal = kSettleMs + median(own) + kDisplayFrameMs + 3;
        state.counters["photo_decode_draw_median_ms"] = median(own);
        state.counters["photo_decode_draw_worst_ms"] = worst(own);
        state.counters["goal_ms"] = goal;
        state.counters["ratio_median"] = median(to_frame_ms) / goal;
        state.counters["ratio_worst"] = worst(to_frame_ms) / goal;
#endif
    }
}
#ifdef QB_BUZZ_PHOTO
BENCHMARK(BM_BuzzToPicture)->Name("BM_BuzzToPhoto")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_BuzzToPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
#endif

#if QB_BUZZER_BENCH >= 5
struct ToneThenFrame {
    long long tone_us = -1;   // the buzz's tone starting after the stamp
    long long frame_us = -1;  // the first frame that shows the picture; -1 for none
};

// Waits up to a second for the trace to show the buzz's tone and then the picture's first frame,
// told from the black screen of the mode set before it by its centre (plasma is nowhere black):
// an animation's frames go on being presented.
ToneThenFrame tone_then_first_frame(Show& show, std::int64_t stamp) {
    ToneThenFrame seen;
    for (int tries = 0; tries < 200 && seen.frame_us < 0; ++tries) {
        ::usleep(5000);
        for (const std::string& t : show.trace()) {
            const long long at = number_after(t, " at_us ");
            if (at <= stamp) continue;
            if (seen.tone_us < 0 && t.find(" tone 1000 ") != std::string::npos) seen.tone_us = at;
            if (seen.tone_us >= 0 && seen.frame_us < 0 && t.find(" present ") != std::string::npos &&
                t.find(" mode 3 ") == std::string::npos && t.find(" centre 000000 ") == std::string::npos)
                seen.frame_us = at;
        }
    }
    return seen;
}

struct BuzzTimes {
    std::vector<double> to_frame_ms, drawing_ms;
};

// Contestant's buzzes, one a question: the press's stamp to the first frame of the picture, and
// the picture's decode and draw (from the buzz's tone). fresh: the animation's file is touched
// first, so the program decodes it again; linger_s: how long the picture stays up.
BuzzTimes buzz_times(Show& show, int contestant, int trials, bool fresh, std::mt19937& random, unsigned linger_s = 0) {
    BuzzTimes times;
    for (int i = 0; i < trials; ++i) {
        if (fresh) ::utimensat(AT_FDCWD, "ANIM.GIF", nullptr, 0);
        ::usleep(static_cast<useconds_t>(150000 + random() % 300000));
        const std::int64_t stamp = now_us();
        write_report(show.fifo(contestant), true, stamp);
        std::string line;
        show.next_event("buzz", line);
        write_report(show.fifo(contestant), false, now_us());
        const auto [tone, frame] = tone_then_first_frame(show, stamp);
        if (frame > 0) {
            times.to_frame_ms.push_back(static_cast<double>(frame - stamp) / 1000.0);
            times.drawing_ms.push_back(static_cast<double>(frame - tone) / 1000.0);
        }
        ::sleep(linger_s);
        show.next_question();
    }
    return times;
}

// The animation from a buzz, decoded afresh and kept from its last showing, beside its first frame
// as a still (the floor). decode_draw runs from the buzz's tone to the frame, so it holds the
// display frame the blank screen of the mode set may cost.
void BM_BuzzToAnimation(benchmark::State& state) {
    Show& show = Show::get();
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        const BuzzTimes floor = buzz_times(show, 1, kPictureTrials, false, random);
        const BuzzTimes fresh = buzz_times(show, 2, kPictureTrials, true, random);
        // Once shown and left up until every frame is decoded, it is kept.
        (void)buzz_times(show, 2, 1, true, random, 5);
        const BuzzTimes kept = buzz_times(show, 2, kPictureTrials, false, random);
        state.SetIterationTime(median(fresh.to_frame_ms) / 1000.0);
        state.counters["floor_median_ms"] = median(floor.to_frame_ms);
        state.counters["floor_worst_ms"] = worst(floor.to_frame_ms);
        state.counters["median_ms"] = median(fresh.to_frame_ms);
        state.counters["worst_ms"] = worst(fresh.to_frame_ms);
        state.counters["ratio_to_floor"] = median(fresh.to_frame_ms) / median(floor.to_frame_ms);
        state.counters["decode_draw_median_ms"] = median(fresh.drawing_ms);
        state.counters["kept_median_ms"] = median(kept.to_frame_ms);
        state.counters["kept_worst_ms"] = worst(kept.to_frame_ms);
        state.counters["trials"] = static_cast<double>(fresh.to_frame_ms.size());
    }
}
BENCHMARK(BM_BuzzToAnimation)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
