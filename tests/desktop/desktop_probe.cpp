// Helpers of the desktop test: makes its media files and reads what the program showed and
// sounded.
//   desktop_probe pcx OUT RRGGBB       a 320 x 200 picture in 256 colours, all one colour
//   desktop_probe bin OUT ATTR         an 80 x 25 text screen of blanks with attribute ATTR (hex)
//   desktop_probe find PPM X Y W H RRGGBB TOLERANCE
//                                      exit 0 when a pixel of the rectangle is within TOLERANCE of
//                                      the colour on every channel, 1 when none is
//   desktop_probe pixel PPM X Y        prints the pixel's colour as RRGGBB
//   desktop_probe tone RAW RATE        one line "START_MS LENGTH_MS FREQ_HZ" per stretch of sound
//                                      in a recording of signed 16-bit mono samples
//   desktop_probe socket PATH          a Unix socket file at PATH (nothing listens on it)
//   desktop_probe press FD[,FD...] down|up
//                                      one report of the first button (BTN_TRIGGER) to each of
//                                      the open file descriptors (FIFO buzzers of
//                                      QUIZBELL_INPUT_DIR), all with one time stamp: now
#include <linux/input.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ppm.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb parse_colour(const char* hex) {
    const unsigned long value = std::strtoul(hex, nullptr, 16);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
}

bool write_file(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// 8 bits a pixel, one plane, run-length coded, the 256-colour palette at the end; every pixel
// is colour 1.
int make_pcx(const char* path, Rgb colour) {
    constexpr int kWidth = 320, kHeight = 200, kMaxRun = 63;
    std::vector<std::uint8_t> bytes(128, 0);
    bytes[0] = 10;  // maker
    bytes[1] = 5;   // version
    bytes[2] = 1;   // run-length coded
    bytes[3] = 8;   // bits per pixel
    put16(bytes, 8, kWidth - 1);
    put16(bytes, 10, kHeight - 1);
    put16(bytes, 12, 72);
    put16(bytes, 14, 72);
    bytes[65] = 1;  // planes
    put16(bytes, 66, kWidth);
    put16(bytes, 68, 1);
    for (int row = 0; row < kHeight; ++row)
        for (int left = kWidth; left > 0; left -= kMaxRun) {
            const int run = left < kMaxRun ? left : kMaxRun;
            bytes.push_back(static_cast<std::uint8_t>(0xC0 | run));
            bytes.push_back(1);
        }
    bytes.push_back(0x0C);
    std::vector<std::uint8_t> palette(768, 0);
    palette[3] = static_cast<std::uint8_t>(colour.r);
    palette[4] = static_cast<std::uint8_t>(colour.g);
    palette[5] = static_cast<std::uint8_t>(colour.b);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    return write_file(path, bytes) ? 0 : 2;
}

int make_bin(const char* path, int attribute) {
    std::vector<std::uint8_t> bytes;
    for (int cell = 0; cell < 80 * 25; ++cell) {
        bytes.push_back(' ');
        bytes.push_back(static_cast<std::uint8_t>(attribute));
    }
    return write_file(path, bytes) ? 0 : 2;
}

// A screenshot (ImageMagick's import writes 8 or 16 bits a channel).
struct Image : qbtest::Ppm {
    Rgb at(int x, int y) const {
        const std::size_t i =
            3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

int find_colour(char** args) {
    Image image;
    if (!qbtest::read_ppm(args[0], image)) return 2;
    const int x0 = std::atoi(args[1]), y0 = std::atoi(args[2]);
    const int w = std::atoi(args[3]), h = std::atoi(args[4]);
    const Rgb want = parse_colour(args[5]);
    const int tolerance = std::atoi(args[6]);
    for (int y = y0; y < y0 + h && y < image.height; ++y)
        for (int x = x0; x < x0 + w && x < image.width; ++x) {
            const Rgb got = image.at(x, y);
            if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
                return 0;
        }
    return 1;
}

int print_pixel(char** args) {
    Image image;
    if (!qbtest::read_ppm(args[0], image)) return 2;
    const int x = std::atoi(args[1]), y = std::atoi(args[2]);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 2;
    const Rgb got = image.at(x, y);
    std::printf("%02X%02X%02X\n", got.r, got.g, got.b);
    return 0;
}

struct Stretch {
    std::size_t start = 0, end = 0;  // samples
    int sign_changes = 0;
    std::size_t first_change = 0, last_change = 0;
};

void print_stretch(const Stretch& s, int rate_hz) {
    double freq_hz = 0.0;
    if (s.sign_changes > 1)
        freq_hz = (s.sign_changes - 1) / 2.0 * rate_hz / static_cast<double>(s.last_change - s.first_change);
    std::printf("%.0f %.0f %.1f\n", 1000.0 * static_cast<double>(s.start) / rate_hz,
                1000.0 * static_cast<double>(s.end - s.start) / rate_hz, freq_hz);
}

// A stretch of sound ends after 5 ms of silence.
int measure_tones(const char* path, int rate_hz) {
    std::ifstream in(path, std::ios::binary);
    if (!in || rate_hz <= 0) return 2;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t count = bytes.size() / 2;
    const auto gap = static_cast<std::size_t>(rate_hz / 200);
    Stretch current;
    bool open = false;
    int last_sign = 0;
    std::size_t last_sound = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                      (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
        const int sign = sample > 0 ? 1 : (sample < 0 ? -1 : 0);
        if (sign == 0) {
            if (open && i - last_sound > gap) {
                current.end = last_sound + 1;
                print_stretch(current, rate_hz);
                open = false;
            }
            continue;
        }
        if (!open) {
            current = Stretch{};
            current.start = i;
            open = true;
            last_sign = sign;
        } else if (sign != last_sign) {
            if (current.sign_changes == 0) current.first_change = i;
            current.last_change = i;
            ++current.sign_changes;
            last_sign = sign;
        }
        last_sound = i;
    }
    if (open) {
        current.end = last_sound + 1;
        print_stretch(current, rate_hz);
    }
    return 0;
}

int make_socket(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return 1;
    std::strcpy(address.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound ? 0 : 1;
}

// Presses or lets go of button 0 on every FIFO named by its descriptor, at one stamp: presses of
// one stamp are a tie.
int press(const char* fds, const char* how) {
    const bool down = std::strcmp(how, "down") == 0;
    if (!down && std::strcmp(how, "up") != 0) return 2;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    input_event events[2]{};
    for (input_event& e : events) {
        e.input_event_sec = static_cast<decltype(e.input_event_sec)>(now.tv_sec);
        e.input_event_usec = static_cast<decltype(e.input_event_usec)>(now.tv_nsec / 1000);
    }
    events[0].type = EV_KEY;
    events[0].code = BTN_TRIGGER;
    events[0].value = down ? 1 : 0;
    events[1].type = EV_SYN;
    events[1].code = SYN_REPORT;
    for (const char* at = fds; *at != '\0';) {
        char* end = nullptr;
        const long fd = std::strtol(at, &end, 10);
        if (end == at) return 2;
        if (::write(static_cast<int>(fd), events, sizeof events) != static_cast<ssize_t>(sizeof events)) {
            std::perror("desktop_probe press");
            return 1;
        }
        at = *end == ',' ? end + 1 : end;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pcx" && argc == 4) return make_pcx(argv[2], parse_colour(argv[3]));
    if (command == "bin" && argc == 4) return make_bin(argv[2], static_cast<int>(std::strtol(argv[3], nullptr, 16)));
    if (command == "find" && argc == 9) return find_colour(argv + 2);
    if (command == "pixel" && argc == 5) return print_pixel(argv + 2);
    if (command == "tone" && argc == 4) return measure_tones(argv[2], std::atoi(argv[3]));
    if (command == "socket" && argc == 3) return make_socket(argv[2]);
    if (command == "press" && argc == 4) return press(argv[2], argv[3]);
    std::fprintf(stderr, "usage: see the comment at the top of desktop_probe.cpp\n");
    return 2;
}
