// Press to the first frame that shows the buzz, for a phone and for a FIFO buzzer, on the real
// program (`--phones 127.0.0.1:PORT`, buzzer_show.h) with a phone in Debian's headless chromium
// (phone_presser.js, through puppeteer-core). A buzz shows a 640 x 480 GIF.
//   phone      the page's pointerdown (a touch dispatched through the DevTools protocol), its
//              timeStamp put on the program's clock by the press line's own_us less offset_us
//   floor      a FIFO buzzer's stamp, before any phone has joined: no decision is held
//   fifo_held  a FIFO buzzer's stamp with the phone joined: each decision waits out the phone's
//              delay bound and the jitter tolerance, so this less the floor is that hold
//              (hold_median_ms, from the two medians to the port)
// Each with its median and worst to the frame, and its median to the game port (the trace's port
// line: the merge's decision, held or not). Also the phone's stated uncertainty and round trip,
// and how many presses' own_us differed from the page's timeStamp (0 when the page stamps the
// touch as it should). Skipped when Xvfb, xdotool, convert, node or chromium is missing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "buzzer_show.h"
#include "real_program.h"

namespace {

constexpr int kTrials = 50;

using bench::median;
using bench::now_us;
using bench::number_after;
using bench::Show;
using bench::worst;

// The phone's driver: node running phone_presser.js, spoken to a line at a time.
class Presser {
public:
    Presser(const std::string& url, const std::string& profile) {
        int to_child[2] = {-1, -1};
        int from_child[2] = {-1, -1};
        if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            setenv("NODE_PATH", QB_PHONES_NODE_DIR "/node_modules", 1);
            execlp("node", "node", QB_PRESSER_JS, url.c_str(), profile.c_str(), nullptr);
            _exit(127);
        }
        ::close(to_child[0]);
        ::close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
    }
    ~Presser() {
        say("quit");
        for (int tries = 0; tries < 50 && pid_ > 0; ++tries) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            ::usleep(100000);
        }
        bench::end_process(pid_);
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
    }
    Presser(const Presser&) = delete;
    Presser& operator=(const Presser&) = delete;

    void say(const char* word) const {
        const std::string line = std::string(word) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(in_, line.data(), line.size());
    }
    // The driver's next line, or empty after timeout_ms.
    std::string answer(int timeout_ms) {
        const std::int64_t until = now_us() + std::int64_t{timeout_ms} * 1000;
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const std::int64_t left_ms = (until - now_us()) / 1000;
            pollfd p{out_, POLLIN, 0};
            if (left_ms <= 0 || ::poll(&p, 1, static_cast<int>(left_ms)) <= 0) return {};
            char buffer[256];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return {};
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string pending_;
};

// One kind of press's figures over its trials, in milliseconds.
struct Figures {
    std::vector<double> to_frame_ms;
    std::vector<double> to_port_ms;
};

// The first port change the trace shows for a change stamped stamp_us: when it was pushed, or -1.
long long pushed_at(Show& show, long long stamp_us) {
    for (const std::string& line : show.trace())
        if (number_after(line, " stamp_us ") == stamp_us) return number_after(line, " pushed_us ");
    return -1;
}

// Adds one buzz's figures: from the press at press_us (on the program's clock), whose change the
// merge stamped change_us, to its port change and to the first frame showing its picture.
void add_buzz(Figures& figures, Show& show, std::int64_t press_us, long long change_us) {
    const bench::ToneThenPicture seen = bench::tone_then_picture(show, press_us);
    if (seen.frame_us < 0) return;
    figures.to_frame_ms.push_back(static_cast<double>(seen.frame_us - press_us) / 1000.0);
    const long long pushed = pushed_at(show, change_us);
    if (pushed >= 0) figures.to_port_ms.push_back(static_cast<double>(pushed - press_us) / 1000.0);
}

// kTrials buzzes of the first FIFO buzzer, at any phase of the cursor's blink.
Figures fifo_buzzes(Show& show, std::mt19937& random) {
    Figures figures;
    for (int i = 0; i < kTrials; ++i) {
        ::usleep(static_cast<useconds_t>(150000 + random() % 300000));
        const std::int64_t stamp = now_us();
        bench::write_report(show.fifo(1), true, stamp);
        std::string line;
        show.next_event("buzz", line);
        bench::write_report(show.fifo(1), false, now_us());
        add_buzz(figures, show, stamp, stamp);
        show.next_question();
    }
    return figures;
}

struct PhoneFigures {
    Figures figures;
    std::vector<double> uncertainty_ms;
    std::vector<double> round_trip_ms;
    int stamp_mismatches = 0;
};

// kTrials buzzes of the phone: a touch, its press line, its buzz, the finger lifted.
PhoneFigures phone_buzzes(Show& show, Presser& phone, std::mt19937& random) {
    PhoneFigures out;
    for (int i = 0; i < kTrials; ++i) {
        ::usleep(static_cast<useconds_t>(150000 + random() % 300000));
        phone.say("down");
        const std::string touched = phone.answer(5000);
        std::string press;
        if (touched.rfind("down ", 0) != 0 || !show.next_event("press", press)) continue;
        const long long own_us = number_after(press, "\"own_us\":");
        const long long offset_us = number_after(press, "\"offset_us\":");
        const long long page_us = std::llround(std::strtod(touched.c_str() + 5, nullptr) * 1000.0);
        if (own_us != page_us) ++out.stamp_mismatches;
        const std::int64_t press_us = own_us - offset_us;
        std::string buzz;
        show.next_event("buzz", buzz);
        phone.say("up");
        phone.answer(5000);
        add_buzz(out.figures, show, press_us, number_after(press, "\"t_us\":"));
        out.uncertainty_ms.push_back(static_cast<double>(number_after(press, "\"uncertainty_us\":")) / 1000.0);
        out.round_trip_ms.push_back(static_cast<double>(number_after(press, "\"round_trip_us\":")) / 1000.0);
        show.next_question();
    }
    return out;
}

void put(benchmark::State& state, const std::string& name, const Figures& figures) {
    state.counters[name + "_median_ms"] = median(figures.to_frame_ms);
    state.counters[name + "_worst_ms"] = worst(figures.to_frame_ms);
    state.counters[name + "_to_port_median_ms"] = median(figures.to_port_ms);
    state.counters[name + "_trials"] = static_cast<double>(figures.to_frame_ms.size());
}

void BM_PhonePressToPicture(benchmark::State& state) {
    if (!bench::on_path("node") || !bench::on_path("chromium")) {
        state.SkipWithError("node or chromium is not installed");
        return;
    }
    bench::ShowSetup setup;
    setup.phones = true;
    Show& show = Show::get(setup);
    if (!show.error().empty()) {
        state.SkipWithError(show.error().c_str());
        return;
    }
    if (std::system("sh " QB_INSTALL_PUPPETEER " " QB_PHONES_NODE_DIR " >/dev/null") != 0) {
        state.SkipWithError("puppeteer-core could not be installed");
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        const Figures floor = fifo_buzzes(show, random);
        Presser phone(show.phones_url(), show.dir() + "/profile");
        const std::string ready = phone.answer(60000);
        if (ready != "ready") {
            state.SkipWithError(("the phone did not join: " + ready).c_str());
            return;
        }
        ::sleep(3);  // the quick pings after a connect, and a few at the usual pace
        const PhoneFigures phones = phone_buzzes(show, phone, random);
        const Figures held = fifo_buzzes(show, random);
        state.SetIterationTime(median(phones.figures.to_frame_ms) / 1000.0);
        put(state, "phone", phones.figures);
        put(state, "floor", floor);
        put(state, "fifo_held", held);
        // What a joined phone adds to every decision: its delay bound and the jitter tolerance.
        state.counters["hold_median_ms"] = median(held.to_port_ms) - median(floor.to_port_ms);
        state.counters["phone_uncertainty_median_ms"] = median(phones.uncertainty_ms);
        state.counters["phone_round_trip_median_ms"] = median(phones.round_trip_ms);
        state.counters["stamp_mismatches"] = phones.stamp_mismatches;
    }
}
BENCHMARK(BM_PhonePressToPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
