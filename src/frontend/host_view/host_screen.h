// The host view as a text screen of its own: 80 x 30 cells of CP437 characters and attributes
// (as pc/video.h describes them), composed from the facts of the show (host_facts.h), the buzzer
// devices attached and the time, and drawn through the program's own font (pc/render.h).
//
//   row  0      title: question number, running time
//   row  1      "resumed from PATH" when the run went on from a record, else "press record: PATH";
//               in its place, in red, why the press record stopped being written, once it has
//   rows 2-7    the phase (yellow, up to three rows), a blank row, then the keys and gestures
//               that act now (the blank row goes where both would not fit with it)
//   rows 8-12   this question's buzz order: position, contestant, gap from the first, tie mark;
//               once the game is over (the credits), the final standings instead
//   rows 14-18  the contestants: name, buzzer, score; who answers or is scored is marked
//   row  19     with --phones, the URL phones join at while they may
//   rows 20-29  the buzzer devices: name, source, held, last press (or that it floods); a phone's
//               round trip and uncertainty after its name, or that it is lost
//
// With the host's notes (--questions) rows 19-24 hold the notes of the question the host is on
// (its text, answer and notes, wrapped; a mark where they are cut), and the devices move down to
// rows 25-29 (the phones' URL is then left to the terminal's lines).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/host_view/host_facts.h"
#include "frontend/sources/source_info.h"
#include "pc/render.h"

namespace host_view {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 30;

// The view's rows, for tests and the frontends.
inline constexpr int kTitleRow = 0;
inline constexpr int kResumedRow = 1;
inline constexpr int kHeadlineRow = 2;
inline constexpr int kPhaseRows = 6;  // the headline's and the keys' together
inline constexpr int kBuzzHeaderRow = 8;
inline constexpr int kContestantHeaderRow = 14;
inline constexpr int kPhonesRow = 19;
inline constexpr int kDeviceHeaderRow = 20;
inline constexpr int kNotesHeaderRow = 19;  // with notes only
inline constexpr int kNotesRows = 5;        // below their header
inline constexpr int kDeviceHeaderRowWithNotes = kNotesHeaderRow + 1 + kNotesRows;

struct Buzzer {
    std::string name;  // UTF-8, its description's display name
    // Where it is read from, as its description names it; never null.
    const sources::SourceKind* kind = &sources::kUnknownKind;
    bool held = false;               // a button of it is down now
    bool flooding = false;           // it sends more than hands can and is read throttled
    bool pressed = false;            // it was pressed since the show began
    std::int64_t last_press_us = 0;  // the last press's stamp (the facts' clock)
    int last_button = 0;             // that press's button on the device, 0 first
    int last_port_button = 0;        // the game-port button (1-4) it maps to, 0 for none
    // Unplugged: it keeps its place until it comes back, and its buzzers are out meanwhile.
    bool gone = false;
    int gone_buzzer = 0;  // gone: the buzzer (1-4) it was, kEveryBuzzer, or 0 for none
    // A phone: its lowest round trip and its stamps' uncertainty (0 before its clock is known),
    // and whether it went silent.
    bool phone = false;
    std::int64_t round_trip_us = 0;
    std::int64_t uncertainty_us = 0;
    bool lost = false;
};
inline constexpr int kEveryBuzzer = -1;  // the only device: buzzers 1-4 are its buttons

struct Screen {
    std::array<std::uint8_t, static_cast<std::size_t>(kColumns* kRows * 2)> cells{};

    std::uint8_t character(int row, int column) const;
    std::uint8_t attribute(int row, int column) const;
    bool operator==(const Screen& other) const = default;
};

// Composes the whole view at now_us (the facts' clock).
void compose(const Facts& facts, const std::vector<Buzzer>& buzzers, std::int64_t now_us, Screen& out);

// The rows as UTF-8 text, one line ending in '\n' each, trailing blanks kept (80 characters a row).
std::string screen_text(const Screen& screen);

// Draws the screen through the font: 640 x 480 RGBA.
void render_screen(const Screen& screen, pc::RgbaImage& out);

// "0:12:34": a time of whole seconds as hours, minutes and seconds.
std::string clock_text(std::int64_t seconds);

// The text shows a gap of gap_us microseconds with one decimal of a millisecond: "+12.3 ms".
std::string gap_text(std::int64_t gap_us);

}  // namespace host_view
