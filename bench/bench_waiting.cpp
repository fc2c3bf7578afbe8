// What waiting costs in each waiting state of the real program, beside its floor, on a virtual X
// server with SDL's disk audio driver and FIFO buzzers (QUIZBELL_INPUT_DIR). Every thread's
// context switches (wake-ups) and CPU time come from /proc, over kTrials intervals of
// kIntervalSeconds each; figures are the median and the worst interval.
//   BM_FloorWait                  a minimal SDL program with a full-screen window, blocked in
//                                 SDL_WaitEvent: the floor of every still state
//   BM_FloorAnimation             a minimal SDL program presenting the playing GIF's frames at
//                                 their rate: the floor of the playing GIF
//   BM_FloorBlink                 a minimal SDL program whose window shows a cursor's cell blinking,
//                                 each change one XPutImage and XFlush: the floor of a text screen
//   BM_FloorRegistration          the same with the border around the picture changing colour
//                                 every 300 ms as four fills: the floor of registration
//   BM_Waiting/state:S/host_view:H  the real program waiting in state S (registration, slide show,
//                                 text screen, still picture, score entry, scoreboard, playing GIF),
//                                 with the host view's window (--host-window) or without
// Counters: wakeups_s and cpu_pct (median), their worst, the floor's, over_floor_wakeups_s (the
// median less the floor's) and cpu_ratio (the median over the floor's); for the text screen and
// score entry the blinking floor's figures beside them (screen_floor_*), for registration the
// floor with the border's steps. QB_BENCH_QUIZBELL names
// another build of the program to measure (an older one, say). Skipped without Xvfb, xdotool or
// ImageMagick's convert.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "real_program.h"
#include "support/button_report.h"

#ifndef QB_QUIZBELL_PATH
#define QB_QUIZBELL_PATH "quizbell"
#endif
#ifndef QB_FLOOR_DIR
#define QB_FLOOR_DIR "."
#endif

namespace {

constexpr int kTrials = 3;
constexpr double kIntervalSeconds = 3;
constexpr int kSettleUs = 1500000;  // past the first frames and the brisk passes of a new state
constexpr std::int64_t kTimeoutUs = 10000000;
constexpr int kBorderStepMs = 300;  // about registration's border steps

enum State { Registration, SlideShow, TextScreen, StillPicture, ScoreEntry, Scoreboard, PlayingGif, StateCount };

// The session every benchmark runs in: one virtual display, one folder of media.
struct Session {
    bench::VirtualDisplay display;
    std::string error;
    std::string dir;

    static Session& get() {
        static Session session;
        return session;
    }

    ~Session() {
        if (!dir.empty() && std::getenv("QB_BENCH_KEEP") == nullptr) bench::run({"rm", "-rf", dir});
    }

private:
    Session() {
        dir = bench::program_folder(display, error);
        if (dir.empty()) return;
        // Text screens of blanks in two colours; a still 640 x 480 GIF; an animated one of 10
        // frames of 640 x 480 at 100 ms, playing for ever.
        for (const auto& [name, attribute] : {std::pair{"OPEN.BIN", 0x20}, std::pair{"P1.BIN", 0x50}}) {
            std::string cells;
            for (int i = 0; i < 2000; ++i) cells += std::string{' ', static_cast<char>(attribute)};
            std::ofstream(dir + "/" + name, std::ios::binary) << cells;
        }
        bench::run({"convert", "-size", "640x480", "xc:", "+noise", "Random", "-colors", "256", dir + "/STILL.GIF"});
        std::vector<std::string> make_animation{"convert", "-delay", "10", "-loop", "0"};
        for (int i = 0; i < 10; ++i)
            for (const std::string part : {"(", "-size", "640x480", "-seed", "", "plasma:fractal", ")"})
                make_animation.push_back(part.empty() ? std::to_string(i + 1) : part);
        for (const std::string part : {"-colors", "256", "ANIM.GIF"})
            make_animation.push_back(part == "ANIM.GIF" ? dir + "/ANIM.GIF" : part);
        bench::run(make_animation);
        if (access((dir + "/ANIM.GIF").c_str(), R_OK) != 0) error = "cannot make the animated GIF";
    }
};

// The quiz that brings the program to a state.
std::string quiz_for(State state) {
    std::string ini = "CHECKPORT = YES\r\nMOUSE = NO\r\nGAME = UNLOCKED\r\nPLAYER 1 = P1.BIN\r\n";
    ini += state == Registration ? "LEARN = YES\r\n" : "LEARN = NO\r\n";
    if (state == SlideShow) ini += "ADVERTISEMENTS = OPEN.BIN, P1.BIN\r\n";
    ini += state == StillPicture ? "UNLOCKED = STILL.GIF\r\n"
           : state == PlayingGif ? "UNLOCKED = ANIM.GIF\r\n"
                                 : "UNLOCKED = OPEN.BIN\r\n";
    return ini;
}

// One run of a program in the session's display.
class Run {
public:
    Run(const std::vector<std::string>& args, const std::string& folder) : folder_(folder) {
        ::mkdir((folder_ + "/input").c_str(), 0700);
        ::mkfifo((folder_ + "/input/event0").c_str(), 0600);
        setenv("QUIZBELL_INPUT_DIR", (folder_ + "/input").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        const std::string here = getcwd(cwd_, sizeof cwd_) != nullptr ? cwd_ : ".";
        if (chdir(folder_.c_str()) == 0) {
            pid_ = bench::spawn(args, folder_ + "/out", folder_ + "/err");
            if (chdir(here.c_str()) != 0) pid_ = -1;
        }
    }
    ~Run() {
        if (fifo_ >= 0) ::close(fifo_);
        bench::end_process(pid_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    pid_t pid() const { return pid_; }

    // Waits for the record line of this event after those seen.
    bool next_event(const char* event) {
        const std::string wanted = std::string("\"event\":\"") + event + "\"";
        for (const std::int64_t until = bench::now_us() + kTimeoutUs; bench::now_us() < until; ::usleep(2000)) {
            const auto lines = bench::lines_of(bench::read_file(folder_ + "/record.jsonl"));
            for (; seen_ < lines.size(); ++seen_)
                if (lines[seen_].find(wanted) != std::string::npos) {
                    ++seen_;
                    return true;
                }
        }
        return false;
    }
    // The show window gets the keyboard.
    static void focus() {
        bench::run({"sh", "-c", "xdotool search --sync --onlyvisible --name '^QuizBell( |$)' windowfocus"});
    }
    static void keys(const std::vector<std::string>& names) {
        std::vector<std::string> args{"xdotool", "key", "--delay", "40"};
        args.insert(args.end(), names.begin(), names.end());
        bench::run(args);
    }
    // Contestant 1's buzzer pressed and let go.
    bool buzz() {
        if (fifo_ < 0) fifo_ = ::open((folder_ + "/input/event0").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo_ < 0) return false;
        for (const bool down : {true, false}) {
            const auto events = qbtest::button_report(0, down, bench::now_us());
            if (::write(fifo_, events.data(), sizeof events) != static_cast<ssize_t>(sizeof events)) return false;
            ::usleep(60000);
        }
        return true;
    }

private:
    std::string folder_;
    char cwd_[4096] = {};
    pid_t pid_ = -1;
    int fifo_ = -1;
    std::size_t seen_ = 0;
};

// Brings the program to the state; false when it did not get there.
bool reach(Run& run, State state) {
    if (state == Registration || state == SlideShow) {
        Run::focus();
        return true;
    }
    if (!run.next_event("question")) return false;
    Run::focus();
    if (state != ScoreEntry && state != Scoreboard) return true;
    if (!run.buzz() || !run.next_event("buzz")) return false;
    Run::keys({"c"});
    if (!run.next_event("verdict")) return false;
    if (state == Scoreboard) Run::keys({"plus", "0", "Return"});
    return state == ScoreEntry || run.next_event("score");
}

struct Figures {
    std::vector<double> wakeups, cpu;
};

Figures measure(pid_t pid) {
    Figures figures;
    ::usleep(kSettleUs);
    for (int i = 0; i < kTrials; ++i) {
        const bench::Cost cost = bench::measure_cost(pid, kIntervalSeconds);
        figures.wakeups.push_back(cost.wakeups_per_s);
        figures.cpu.push_back(cost.cpu_percent);
    }
    return figures;
}

// The floor programs, each measured once in the session's display.
enum Floor { Wait, Animation, Blink, BlinkBorder, FloorCount };

const Figures& floor_figures(Floor which) {
    static Figures floors[FloorCount];
    static bool measured[FloorCount] = {};
    Figures& figures = floors[which];
    if (measured[which]) return figures;
    measured[which] = true;
    const Session& session = Session::get();
    const char* const names[FloorCount] = {"floor_wait", "floor_animation", "floor_blink", "floor_blink"};
    const std::string folder = session.dir + "/" + names[which] + (which == BlinkBorder ? "_border" : "");
    ::mkdir(folder.c_str(), 0700);
    std::vector<std::string> args{std::string(QB_FLOOR_DIR) + "/" + names[which]};
    if (which == Animation) args.push_back(session.dir + "/ANIM.GIF");
    if (which == BlinkBorder) args.insert(args.end(), {"--border", std::to_string(kBorderStepMs)});
    Run run(args, folder);
    figures = measure(run.pid());
    return figures;
}

// The floor of a state's screen beside the still floor: the blinking cursor's, and registration's
// border steps with it; none for the others.
const Figures* screen_floor(State state) {
    if (state == Registration) return &floor_figures(BlinkBorder);
    if (state == TextScreen || state == ScoreEntry) return &floor_figures(Blink);
    return nullptr;
}

void report(benchmark::State& state, const Figures& figures, const Figures& floor, const Figures* screen = nullptr) {
    const double wakeups = bench::median(figures.wakeups);
    const double cpu = bench::median(figures.cpu);
    const double floor_cpu = bench::median(floor.cpu);
    state.SetIterationTime(kIntervalSeconds);
    state.counters["wakeups_s"] = wakeups;
    state.counters["wakeups_s_worst"] = bench::worst(figures.wakeups);
    state.counters["cpu_pct"] = cpu;
    state.counters["cpu_pct_worst"] = bench::worst(figures.cpu);
    state.counters["floor_wakeups_s"] = bench::median(floor.wakeups);
    state.counters["floor_cpu_pct"] = floor_cpu;
    state.counters["over_floor_wakeups_s"] = wakeups - bench::median(floor.wakeups);
    state.counters["cpu_ratio"] = floor_cpu > 0 ? cpu / floor_cpu : 0;
    if (screen == nullptr) return;
    state.counters["screen_floor_wakeups_s"] = bench::median(screen->wakeups);
    state.counters["screen_floor_cpu_pct"] = bench::median(screen->cpu);
    state.counters["screen_floor_cpu_pct_worst"] = bench::worst(screen->cpu);
}

// A floor program's figures, beside the floor it is measured against.
void run_floor(benchmark::State& state, Floor shown, Floor against) {
    if (!Session::get().error.empty()) {
        state.SkipWithError(Session::get().error.c_str());
        return;
    }
    for (auto _ : state) report(state, floor_figures(shown), floor_figures(against));
}

void BM_FloorWait(benchmark::State& state) { run_floor(state, Wait, Wait); }
BENCHMARK(BM_FloorWait)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FloorAnimation(benchmark::State& state) { run_floor(state, Animation, Animation); }
BENCHMARK(BM_FloorAnimation)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FloorBlink(benchmark::State& state) { run_floor(state, Blink, Wait); }
BENCHMARK(BM_FloorBlink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FloorRegistration(benchmark::State& state) { run_floor(state, BlinkBorder, Wait); }
BENCHMARK(BM_FloorRegistration)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Waiting(benchmark::State& state) {
    const Session& session = Session::get();
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    const auto waiting = static_cast<State>(state.range(0));
    const bool host_view = state.range(1) != 0;
    for (auto _ : state) {
        const std::string folder = session.dir + "/state" + std::to_string(waiting) + (host_view ? "_host_view" : "");
        bench::run({"mkdir", "-p", folder});
        bench::run({"sh", "-c", "cp " + session.dir + "/*.BIN " + session.dir + "/*.GIF " + folder});
        std::ofstream(folder + "/QUIZBELL.INI") << quiz_for(waiting);
        const char* program = std::getenv("QB_BENCH_QUIZBELL");
        std::vector<std::string> args{program != nullptr ? program : QB_QUIZBELL_PATH, "--record",
                                      folder + "/record.jsonl"};
        args.push_back(host_view ? "--host-window" : "--no-host-window");
        Run run(args, folder);
        if (!reach(run, waiting)) {
            state.SkipWithError("the program did not reach the state");
            return;
        }
        const Figures figures = measure(run.pid());
        report(state, figures, floor_figures(waiting == PlayingGif ? Animation : Wait), screen_floor(waiting));
    }
}
BENCHMARK(BM_Waiting)
    ->ArgsProduct({benchmark::CreateDenseRange(0, StateCount - 1, 1), {0, 1}})
    ->ArgNames({"state", "host_view"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
