#include "frontend/host_view/host_screen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "frontend/host_view/phase_text.h"
#include "frontend/host_view/question_notes.h"
#include "frontend/host_view/standings.h"
#include "pc/cp437.h"

namespace host_view {
namespace {

// A cell's character byte in Screen::cells; its attribute follows it.
std::size_t cell_at(int row, int column) {
    return (static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)) * 2;
}

using show::Phase;

// Attributes: foreground in bits 0-3, background in bits 4-6 (pc/video.h).
constexpr std::uint8_t kTextAttr = 0x07;           // grey on black
constexpr std::uint8_t kTitleAttr = 0x1F;          // bright white on blue
constexpr std::uint8_t kResumedAttr = 0x0A;        // light green
constexpr std::uint8_t kRecordStoppedAttr = 0x4F;  // bright white on red
constexpr std::uint8_t kHeadlineAttr = 0x0E;       // yellow
constexpr std::uint8_t kHeaderAttr = 0x0B;         // light cyan
constexpr std::uint8_t kMarkedAttr = 0x0F;         // bright white
constexpr std::uint8_t kHeldAttr = 0x0C;           // light red
constexpr std::uint8_t kDimAttr = 0x08;            // dark grey

constexpr char kMarker = '\x10';  // the CP437 triangle pointing right
constexpr int kMargin = 1;
constexpr int kTextWidth = kColumns - 2 * kMargin;
constexpr int kNameWidth = 40;
constexpr int kMaxBuzzRows = 4;
constexpr std::int64_t kUsPerSecond = 1000000;

// Writes into the screen's cells; everything is cut at the screen's right edge.
class Painter {
public:
    explicit Painter(Screen& screen) : screen_(screen) {}

    void clear() {
        for (int row = 0; row < kRows; ++row) fill(row, kTextAttr);
    }

    void fill(int row, std::uint8_t attr) {
        for (int column = 0; column < kColumns; ++column) set(row, column, ' ', attr);
    }

    // CP437 text from column on, at most width cells.
    void put(int row, int column, std::string_view text, std::uint8_t attr, int width = kColumns) {
        const int end = std::min(kColumns, column + width);
        for (std::size_t i = 0; i < text.size() && column < end; ++i, ++column) set(row, column, text[i], attr);
    }

    // Text ending at column end - 1.
    void put_right(int row, int end, std::string_view text, std::uint8_t attr) {
        const int width = static_cast<int>(text.size());
        put(row, std::max(0, end - width), text, attr);
    }

private:
    void set(int row, int column, char c, std::uint8_t attr) {
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
        const auto at = cell_at(row, column);
        screen_.cells[at] = static_cast<std::uint8_t>(c);
        screen_.cells[at + 1] = attr;
    }
    Screen& screen_;
};

// Greedy word wrap at width; a word longer than a line is cut across lines.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        while (!word.empty()) {
            const std::size_t room = line.empty() ? width : (line.size() + 1 < width ? width - line.size() - 1 : 0);
            if (word.size() <= room) {
                if (!line.empty()) line += ' ';
                line += word;
                word = {};
            } else if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            } else {
                lines.emplace_back(word.substr(0, width));
                word.remove_prefix(width);
            }
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

constexpr std::size_t kMaxHeadlineRows = 3;

// The headline, a blank row where there is room for it, then the keys.
void phase_rows(Painter& p, const PhaseText& text) {
    std::vector<std::string> headline = wrap(text.headline, kTextWidth);
    if (headline.size() > kMaxHeadlineRows) headline.resize(kMaxHeadlineRows);
    const std::vector<std::string> keys = wrap(text.keys, kTextWidth);
    const std::size_t room = static_cast<std::size_t>(kPhaseRows);
    int row = kHeadlineRow;
    for (const std::string& line : headline) p.put(row++, kMargin, line, kHeadlineAttr);
    if (headline.size() + 1 + keys.size() <= room) ++row;
    for (const std::string& line : keys)
        if (row < kHeadlineRow + kPhaseRows) p.put(row++, kMargin, line, kTextAttr);
}

void title(Painter& p, const Facts& facts, std::int64_t now_us) {
    p.fill(kTitleRow, kTitleAttr);
    p.put(kTitleRow, kMargin, "QuizBell host view", kTitleAttr);
    const int question = current_question(facts);
    const std::int64_t running_s =
        facts.start_us >= 0 ? std::max<std::int64_t>(0, now_us - facts.start_us) / kUsPerSecond : 0;
    const std::string right = (question > 0 ? "question " + std::to_string(question) : std::string("no question yet")) +
                              "    running " + clock_text(running_s);
    p.put_right(kTitleRow, kColumns - kMargin, right, kTitleAttr);
    // A resumed run names the record it went on from; any other the record it writes, so that a
    // show stopped by mistake can be resumed from it. Once the record stopped being written, why
    // takes that place: the host carries on without a record.
    const bool resumed = !facts.resumed_from.empty();
    if (!facts.record_stopped.empty()) {
        std::string note = pc::text_to_cp437(facts.record_stopped);
        if (note.size() > static_cast<std::size_t>(kTextWidth)) note.resize(static_cast<std::size_t>(kTextWidth));
        p.put(kResumedRow, kMargin, note, kRecordStoppedAttr);
    } else if (resumed || !facts.record_path.empty()) {
        std::string path = pc::text_to_cp437(resumed ? facts.resumed_from : facts.record_path);
        const std::string lead = resumed ? "resumed from " : "press record: ";
        const std::size_t room = static_cast<std::size_t>(kTextWidth) - lead.size();
        // The end of a long path says most: the file's name.
        if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
        p.put(kResumedRow, kMargin, lead + path, resumed ? kResumedAttr : kDimAttr);
    }
}

const char* tie_rule(show::TieBreak rule) {
    switch (rule) {
        case show::TieBreak::QuickestFirst: return "ties: the quickest so far first";
        case show::TieBreak::SlowestFirst: return "ties: the slowest so far first";
        case show::TieBreak::Random: break;
    }
    return "ties: in random order";
}

void buzz_order(Painter& p, const Facts& facts) {
    const int row = kBuzzHeaderRow;
    if (facts.question == 0) {
        // The record keeps no buzz order of its questions: none is shown for them.
        p.put(row, kMargin,
              facts.resumed_questions > 0 ? "Buzz order: no question opened since the resume"
                                          : "Buzz order: no question opened yet",
              kHeaderAttr);
        return;
    }
    const std::string head = "Buzz order of question " + std::to_string(facts.question);
    p.put(row, kMargin, facts.buzzes.empty() ? head + ": nobody has buzzed" : head, kHeaderAttr);
    p.put_right(row, kColumns - kMargin, tie_rule(facts.setup.tie_break), kHeaderAttr);
    int shown = 0, position = 0;
    std::int64_t first_us = 0;
    for (const show::Buzz& b : facts.buzzes) {
        if (shown == kMaxBuzzRows) break;
        const int r = row + 1 + shown++;
        if (b.contestant == 0) {
            p.put(r, kMargin + 2, "-   buzzer " + std::to_string(b.button) + " belongs to nobody: ignored", kDimAttr);
            continue;
        }
        if (++position == 1) first_us = b.t_us;
        p.put_right(r, kMargin + 3, std::to_string(position) + ".", kTextAttr);
        p.put_right(r, 7, std::to_string(b.contestant), kTextAttr);
        p.put(r, 8, name_of(facts, b.contestant), kTextAttr, kNameWidth);
        p.put_right(r, 59, position == 1 ? std::string("first") : gap_text(b.t_us - first_us), kTextAttr);
        if (b.tie) p.put(r, 61, "tie-break", kHeldAttr);
    }
}

// In the buzz order's place once the game is over: what the room is told at the end.
void final_standings(Painter& p, const Facts& facts) {
    const int row = kBuzzHeaderRow;
    p.put(row, kMargin, "Final standings", kHeaderAttr);
    p.put_right(row, 59, "Score", kHeaderAttr);
    int r = row + 1;
    for (const Standing& s : standings(facts)) {
        const std::uint8_t attr = s.place == 1 ? kMarkedAttr : kTextAttr;
        p.put_right(r, kMargin + 3, std::to_string(s.place) + (s.shared ? "=" : "."), attr);
        p.put_right(r, 7, std::to_string(s.contestant), attr);
        p.put(r, 8, name_of(facts, s.contestant), attr, kNameWidth);
        p.put_right(r, 59, std::to_string(s.score), attr);
        if (s.place == 1) p.put(r, 61, s.shared ? "winners, tied" : "winner", kHeadlineAttr);
        ++r;
    }
    if (r == row + 1) p.put(r, kMargin + 2, "nobody played", kDimAttr);
}

// Who the view marks now, and the word for it.
int marked(const Facts& facts, const char*& word) {
    if (!facts.phase_told) return 0;
    switch (facts.phase) {
        case Phase::Answering: word = "answering"; return facts.phase_contestant;
        case Phase::ScoreEntry:
        case Phase::Scoreboard: word = "scoring"; return facts.entry.target;
        case Phase::Registration: word = "claiming"; return facts.phase_contestant;
        default: return 0;
    }
}

void contestants(Painter& p, const Facts& facts) {
    const int row = kContestantHeaderRow;
    p.put(row, 3, "#  Contestant", kHeaderAttr);
    p.put(row, 47, "Buzzer", kHeaderAttr);
    p.put_right(row, 68, "Score", kHeaderAttr);
    const char* word = "";
    const int mark = marked(facts, word);
    int r = row + 1;
    for (int c = 1; c <= kContestants; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        if (!listed(facts, c) && facts.scores[i] == 0 && c != mark) continue;
        const std::uint8_t attr = c == mark ? kMarkedAttr : kTextAttr;
        if (c == mark) p.put(r, kMargin, std::string_view(&kMarker, 1), kHeadlineAttr);
        p.put(r, 3, std::to_string(c), attr);
        p.put(r, 6, name_of(facts, c), attr, kNameWidth);
        const int button = button_of(facts, c);
        p.put(r, 47, button != 0 ? "buzzer " + std::to_string(button) : std::string("no buzzer"),
              button != 0 ? attr : kDimAttr);
        p.put_right(r, 68, std::to_string(facts.scores[i]), attr);
        const Answer answer = in_question(facts) ? facts.answers[i] : Answer::None;
        if (c == mark)
            p.put(r, 70, word, kHeadlineAttr);
        else if (answer != Answer::None)
            p.put(r, 70, answer == Answer::Correct ? "correct" : "wrong", attr);
        ++r;
    }
}

constexpr char kCutMark = '\xAF';  // CP437 '>>': more follows than the rows hold
constexpr int kNoteIndent = 3;

// The note's lines as CP437 rows: "Q  " before the question, "A  " before the answer, the notes
// and every line's continuation indented as far.
std::vector<std::pair<std::string, std::uint8_t>> note_lines(const QuestionNote& note) {
    std::vector<std::pair<std::string, std::uint8_t>> lines;
    const auto add = [&](const char* lead, const std::string& utf8, std::uint8_t attr) {
        const std::size_t width = static_cast<std::size_t>(kTextWidth - kNoteIndent);
        bool first = true;
        for (const std::string& line : wrap(pc::text_to_cp437(utf8), width)) {
            lines.emplace_back(std::string(first ? lead : "   ") + line, attr);
            first = false;
        }
    };
    add("Q  ", note.question, kMarkedAttr);
    add("A  ", note.answer.empty() ? std::string("(no answer given)") : note.answer,
        note.answer.empty() ? kDimAttr : kHeadlineAttr);
    for (const std::string& line : note.notes) add("   ", line, kTextAttr);
    return lines;
}

void notes_rows(Painter& p, const Facts& facts, const QuestionNotes& notes) {
    const int row = kNotesHeaderRow;
    const int number = current_question(facts);
    const int count = static_cast<int>(notes.questions.size());
    if (number == 0) {
        p.put(row, kMargin,
              "Notes: " + std::to_string(count) + " question" + (count == 1 ? "" : "s") +
                  " read; each is shown while it is played",
              kHeaderAttr);
        return;
    }
    if (number > count) {
        p.put(
            row, kMargin,
            "Notes: no note for question " + std::to_string(number) + " (the file holds " + std::to_string(count) + ")",
            kHeaderAttr);
        return;
    }
    p.put(row, kMargin, "Notes for question " + std::to_string(number), kHeaderAttr);
    const auto lines = note_lines(notes.questions[static_cast<std::size_t>(number - 1)]);
    for (std::size_t k = 0; k < lines.size() && k < static_cast<std::size_t>(kNotesRows); ++k) {
        std::string text = lines[k].first;
        // The last row says when there is more than it holds.
        if (k + 1 == static_cast<std::size_t>(kNotesRows) && lines.size() > k + 1) {
            text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(kTextWidth - 2)));
            text += std::string(" ") + kCutMark;
        }
        p.put(row + 1 + static_cast<int>(k), kMargin, text, lines[k].second);
    }
}

std::string ago_text(std::int64_t ago_us) {
    const std::int64_t s = std::max<std::int64_t>(0, ago_us) / kUsPerSecond;
    if (s < 60) return std::to_string(s) + " s ago";
    if (s < 3600) return std::to_string(s / 60) + " min ago";
    return std::to_string(s / 3600) + " h ago";
}

std::string last_press(const Buzzer& b, std::int64_t now_us) {
    if (!b.pressed) return "never pressed";
    const std::string button = b.kind->button_prefix + std::to_string(b.kind->first_button_number + b.last_button);
    const std::string buzzer =
        b.last_port_button != 0 ? " = buzzer " + std::to_string(b.last_port_button) : std::string(" (no buzzer)");
    return button + buzzer + ", " + ago_text(now_us - b.last_press_us);
}

std::string gone_text(const Buzzer& b) {
    if (b.gone_buzzer == kEveryBuzzer) return "unplugged: buzzers 1-4 are out";
    if (b.gone_buzzer == 0) return "unplugged";
    return "unplugged: buzzer " + std::to_string(b.gone_buzzer) + " is out";
}

// What the view says of a phone after its name: "lost", or "rt 12 +-3 ms" once its clock is known.
std::string phone_note(const Buzzer& b) {
    if (b.lost) return "lost";
    if (b.round_trip_us <= 0) return "";
    const auto ms = [](std::int64_t us) { return std::to_string((us + 500) / 1000); };
    return "rt " + ms(b.round_trip_us) + " \xF1" + ms(std::max<std::int64_t>(b.uncertainty_us, 1000)) + " ms";
}

// From row on (its header) to the screen's end: fewer rows below the host's notes.
void devices(Painter& p, const std::vector<Buzzer>& buzzers, std::int64_t now_us, int row) {
    p.put(row, kMargin, "Buzzer device", kHeaderAttr);
    p.put(row, 30, "Source", kHeaderAttr);
    p.put(row, 48, "Last press", kHeaderAttr);
    if (buzzers.empty()) {
        p.put(row + 1, kMargin, "No buzzer device is attached.", kHeldAttr);
        return;
    }
    const auto fit = static_cast<std::size_t>(kRows - row - 1);
    const std::size_t shown = buzzers.size() <= fit ? buzzers.size() : fit - 1;
    for (std::size_t k = 0; k < shown; ++k) {
        const Buzzer& b = buzzers[k];
        const int r = row + 1 + static_cast<int>(k);
        const std::string note = b.phone ? phone_note(b) : std::string();
        const int note_width = note.empty() ? 0 : static_cast<int>(note.size()) + 1;
        p.put(r, kMargin, pc::text_to_cp437(b.name), kTextAttr, 28 - note_width);
        if (!note.empty()) p.put(r, kMargin + 28 - note_width + 1, note, b.lost ? kHeldAttr : kDimAttr);
        p.put(r, 30, b.kind->view_word, kTextAttr);
        if (b.gone) {
            p.put(r, 43, "GONE", kHeldAttr);
            p.put(r, 48, gone_text(b), kHeldAttr);
            continue;
        }
        if (b.held) p.put(r, 43, "HELD", kHeldAttr);
        // In place of its last press: a device that floods is read throttled, its presses late.
        if (b.flooding) {
            p.put(r, 48, "FLOODING, read throttled", kHeldAttr);
        } else {
            p.put(r, 48, last_press(b, now_us), b.pressed ? kTextAttr : kDimAttr);
        }
    }
    if (shown < buzzers.size())
        p.put(row + 1 + static_cast<int>(shown), kMargin, "... and " + std::to_string(buzzers.size() - shown) + " more",
              kDimAttr);
}

}  // namespace

std::uint8_t Screen::character(int row, int column) const { return cells[cell_at(row, column)]; }

std::uint8_t Screen::attribute(int row, int column) const { return cells[cell_at(row, column) + 1]; }

void compose(const Facts& facts, const std::vector<Buzzer>& buzzers, std::int64_t now_us, Screen& out) {
    Painter p(out);
    p.clear();
    title(p, facts, now_us);
    phase_rows(p, phase_text(facts));
    if (facts.phase_told && facts.phase == Phase::Credits)
        final_standings(p, facts);
    else
        buzz_order(p, facts);
    contestants(p, facts);
    const QuestionNotes& notes = question_notes();
    if (notes.given) notes_rows(p, facts, notes);
    // The phones' URL takes the row above the devices, which the host's notes need when given.
    if (!facts.phones_url.empty() && !notes.given)
        p.put(kPhonesRow, kMargin, "Phones join at " + facts.phones_url, kResumedAttr, kTextWidth);
    devices(p, buzzers, now_us, notes.given ? kDeviceHeaderRowWithNotes : kDeviceHeaderRow);
}

std::string screen_text(const Screen& screen) {
    std::string text;
    text.reserve(std::size_t{kRows} * (kColumns + 1));
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) pc::append_cp437_utf8(screen.character(row, column), text);
        text += '\n';
    }
    return text;
}

void render_screen(const Screen& screen, pc::RgbaImage& out) {
    pc::render_text_screen(screen.cells.data(), kColumns, kRows, out);
}

std::string clock_text(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string gap_text(std::int64_t gap_us) {
    // Rounded to the nearest tenth of a millisecond.
    const std::int64_t tenths = ((gap_us < 0 ? -gap_us : gap_us) + 50) / 100;
    return (gap_us < 0 ? "-" : "+") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " ms";
}

}  // namespace host_view
