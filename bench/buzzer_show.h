// The real program as the buzzer benchmarks drive it: a quiz in a scratch folder whose first
// contestant's buzz shows a 640 x 480 GIF (or a phone photo, or an animation's first frame alone
// beside the animation for the second contestant), two FIFO buzzers (QUIZBELL_INPUT_DIR), a virtual X
// server, SDL's disk audio driver and the program's trace (QUIZBELL_TRACE) and press record, from
// which the figures are read. With phones, the program also listens for them on a loopback port
// and a third contestant (the first phone to join) buzzes to a GIF of the same size.
// QB_BENCH_QUIZBELL names another build of the program to measure (an older one, say).
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "real_program.h"
#include "support/button_report.h"
#include "support/record_follow.h"

#ifndef QB_QUIZBELL_PATH
#define QB_QUIZBELL_PATH "quizbell"
#endif

namespace bench {

inline constexpr std::int64_t kShowTimeoutUs = 10000000;

// The number after `key` in a line ("key 123" or "\"key\":123"), or -1.
inline long long number_after(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
}

// One press or release of button 0 on a FIFO buzzer, stamped t_us.
inline void write_report(int fd, bool down, std::int64_t t_us) {
    const auto events = qbtest::button_report(0, down, t_us);
    [[maybe_unused]] const ssize_t written = ::write(fd, events.data(), sizeof events);
}

// A loopback port nobody listens on now, or 0.
inline int free_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The contestants' pictures.
enum class Pictures {
    Gif,            // contestant 1: a 640 x 480 GIF of noise
    Photo,          // contestant 1: kPhonePhoto, a 12-megapixel JPEG
    Animation640,   // contestant 1: the animation's first frame alone (the floor); 2: 10 frames of 640 x 480
    Animation1024,  // the same with 100 frames of 1024 x 768
};

inline constexpr const char* kPhonePhoto = "PHONE.JPG";
inline constexpr const char* kAnimation = "ANIM.GIF";

struct ShowSetup {
    bool host_window = false;  // --host-window: the host view's window beside the show
    bool phones = false;       // --phones 127.0.0.1:PORT
    Pictures pictures = Pictures::Gif;
};

// A 12-megapixel photo as phones write it (chroma at half resolution), as detailed at the screen's
// size as a phone photo is: a smooth plasma enlarged.
inline void make_phone_photo(const std::string& path) {
    run({"convert", "-seed", "4", "-size", "800x600", "plasma:", "-resize", "4000x3000!", "-sampling-factor", "2x2",
         "-quality", "90", path});
}

// Plasma frames each with a table of its own after the first, as ImageMagick writes them: 10
// distinct frames, repeated to make 100 of 1024 x 768 (plasma of a quarter the size blown up, not
// dithered, to stay under the 32 MB a picture file may take).
inline void make_animation(const std::string& path, bool large) {
    constexpr int kDistinctFrames = 10;
    const int frames = large ? 100 : 10;
    std::vector<std::string> make{"convert", "-delay", "10", "-loop", "0"};
    for (int i = 0; i < kDistinctFrames; ++i)
        for (const std::string part : {"(", "-size", large ? "256x192" : "640x480", "-seed", "", "plasma:fractal",
                                       "-scale", large ? "400%" : "100%", ")"})
            make.push_back(part.empty() ? std::to_string(i + 1) : part);
    if (frames > kDistinctFrames) {
        make.emplace_back("-duplicate");
        make.push_back(std::to_string(frames / kDistinctFrames - 1) + ",0-" + std::to_string(kDistinctFrames - 1));
    }
    make.insert(make.end(), {"+dither", "-colors", "256", path});
    run(make);
}

// The program under test, started once for all the benchmarks of an executable.
class Show {
public:
    static Show& get(const ShowSetup& setup) {
        static Show show(setup);
        return show;
    }
    const std::string& error() const { return error_; }
    const std::string& dir() const { return dir_; }
    // The joining URL the program printed for its phones (with phones only).
    const std::string& phones_url() const { return url_; }

    // Waits for the next record line with this event after the lines already seen.
    bool next_event(const char* event, std::string& line) { return record_.next_event(event, line, kShowTimeoutUs); }
    // The trace lines so far.
    std::vector<std::string> trace() { return trace_.all_lines(); }
    qbtest::Follower& trace_follower() { return trace_; }
    pid_t pid() const { return program_; }
    int fifo(int contestant) const { return fifos_[contestant - 1]; }
    // The host judges the answer correct with no points: the next question opens.
    void next_question() {
        run({"xdotool", "key", "--delay", "30", "c", "Return"});
        std::string line;
        next_event("question", line);
    }

    ~Show() {
        end_process(program_);
        for (int fd : fifos_)
            if (fd >= 0) ::close(fd);
        if (!dir_.empty() && std::getenv("QB_BENCH_KEEP") == nullptr) run({"rm", "-rf", dir_});
    }
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

private:
    explicit Show(const ShowSetup& setup) : setup_(setup) {
        dir_ = program_folder(display_, error_);
        if (dir_.empty()) return;
        record_ = qbtest::Follower(dir_ + "/record.jsonl");
        trace_ = qbtest::Follower(dir_ + "/trace");
        make_quiz();
        start_program();
    }

    void make_quiz() {
        const bool animation = setup_.pictures == Pictures::Animation640 || setup_.pictures == Pictures::Animation1024;
        const char* first = setup_.pictures == Pictures::Photo ? kPhonePhoto : animation ? "STILL.GIF" : "BIG.GIF";
        std::ofstream(dir_ + "/QUIZBELL.INI")
            << "CHECKPORT = YES\r\nMOUSE = NO\r\nLEARN = NO\r\nGAME = UNLOCKED\r\nSCOREBOARD = NO\r\n"
               "PLAYER 1 = "
            << first << "\r\nPLAYER 2 = " << (animation ? kAnimation : "P2.BIN") << "\r\n"
            << (setup_.phones ? "PLAYER 3 = PHONE.GIF\r\n" : "") << "UNLOCKED = OPEN.BIN\r\n";
        // Text screens of blanks, attribute 0x20 and 0x50.
        for (const auto& [name, attribute] : {std::pair{"OPEN.BIN", 0x20}, std::pair{"P2.BIN", 0x50}}) {
            std::string cells;
            for (int i = 0; i < 2000; ++i) cells += std::string{' ', static_cast<char>(attribute)};
            std::ofstream(dir_ + "/" + name, std::ios::binary) << cells;
        }
        if (setup_.pictures == Pictures::Photo) make_phone_photo(dir_ + "/" + kPhonePhoto);
        if (animation) {
            make_animation(dir_ + "/" + kAnimation, setup_.pictures == Pictures::Animation1024);
            run({"convert", dir_ + "/" + kAnimation + "[0]", dir_ + "/STILL.GIF"});
        }
        std::vector<std::string> pictures;
        if (setup_.pictures == Pictures::Gif) pictures.emplace_back("BIG.GIF");
        if (setup_.phones) pictures.emplace_back("PHONE.GIF");
        for (const std::string& name : pictures)
            run({"convert", "-size", "640x480", "xc:", "+noise", "Random", "-colors", "256", dir_ + "/" + name});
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
        if (setup_.host_window) args.push_back("--host-window");
        if (setup_.phones) {
            args.push_back("--phones");
            args.push_back("127.0.0.1:" + std::to_string(free_loopback_port()));
        }
        program_ = spawn(args, dir_ + "/out", dir_ + "/trace");
        std::string line;
        if (!next_event("question", line)) {
            error_ = "the program did not open a question";
            return;
        }
        for (const std::string& out : lines_of(read_file(dir_ + "/out")))
            if (out.rfind("phones: ", 0) == 0 && url_.empty()) url_ = out.substr(8);
        if (setup_.phones && url_.empty()) error_ = "the program printed no joining URL for phones";
        // Once the program holds them open: a FIFO without a reader cannot be opened to write.
        fifos_[0] = ::open((dir_ + "/input/event0").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        fifos_[1] = ::open((dir_ + "/input/event1").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifos_[0] < 0 || fifos_[1] < 0) error_ = "cannot write to the FIFO buzzers";
        run({"sh", "-c", "xdotool search --sync --onlyvisible --name '^QuizBell( |$)' windowfocus"});
    }

    ShowSetup setup_;
    VirtualDisplay display_;
    std::string error_;
    std::string dir_;
    std::string url_;
    pid_t program_ = -1;
    int fifos_[2] = {-1, -1};
    qbtest::Follower record_{""};
    qbtest::Follower trace_{""};
};

struct ToneThenPicture {
    long long tone_us = -1;     // the buzz's tone starting after the stamp
    long long frame_us = -1;    // the frame that shows the picture; -1 for none
    long long picture_us = -1;  // that picture's decode and draw in the program (its mode set to drawn)
};

// A picture's mode is set, and presented black, before its file is read: the frame that shows
// the picture is the last one presented before the screen stays still for this long.
inline constexpr std::int64_t kStillUs = 300000;

// Waits up to a second for the trace to show the buzz's tone and then the picture's frames, until
// they stop.
inline ToneThenPicture tone_then_picture(Show& show, std::int64_t stamp) {
    ToneThenPicture seen;
    for (int tries = 0; tries < 200; ++tries) {
        ::usleep(5000);
        for (const std::string& t : show.trace()) {
            const long long at = number_after(t, " at_us ");
            if (at <= stamp) continue;
            if (seen.tone_us < 0 && t.find(" tone 1000 ") != std::string::npos) seen.tone_us = at;
            if (seen.tone_us >= 0 && t.find(" present ") != std::string::npos &&
                t.find(" mode 3 ") == std::string::npos && at > seen.frame_us) {
                seen.frame_us = at;
                seen.picture_us = number_after(t, " picture_us ");
            }
        }
        if (seen.frame_us >= 0 && now_us() - seen.frame_us > kStillUs) break;
    }
    return seen;
}

// Waits up to a second for the trace to show the buzz's tone and then the picture's first frame,
// told from the black screen of the mode set before it by its centre (plasma is nowhere black):
// an animation's frames go on being presented.
inline ToneThenPicture tone_then_first_frame(Show& show, std::int64_t stamp) {
    ToneThenPicture seen;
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

}  // namespace bench
