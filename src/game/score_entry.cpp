// Score entry after a verdict, and the scoreboard on the 40-column screen.
#include "game/score_entry.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "console/console.h"
#include "game/settings.h"
#include "input/arbitration.h"
#include "input/host_controls.h"
#include "media/show_file.h"
#include "pc/keyboard.h"
#include "show/show_events.h"

namespace {

constexpr std::size_t kMaxAmountDigits = 80;
constexpr std::uint8_t kScreenColumns40 = 40;
constexpr std::uint8_t kBoardBorderColour = 1;  // blue
constexpr std::uint8_t kFillAttr = 0x00;
constexpr std::uint8_t kTitleAttr = 0x0C;  // light red on black
constexpr std::uint8_t kNameAttr = 0x0E;   // yellow on black
constexpr std::uint8_t kScoreAttr = 0x03;  // cyan on black
constexpr std::uint8_t kTitleRow = 2;
constexpr int kRowsPerContestant = 5;
constexpr const char* kBoardTitle = "***   SCORE BOARD   ***";

constexpr std::int16_t kLineFeed = 10;
constexpr std::int16_t kKeyF1 = kExtendedKey + pc::kScanF1;
constexpr std::int16_t kKeyF4 = kExtendedKey + pc::kScanF1 + 3;
constexpr std::int16_t kKeyDelete = kExtendedKey + pc::kScanDelete;

// The state of one call of enter_score.
struct Entry {
    std::int16_t sign = 1;
    std::int16_t target = 1;
    std::int16_t show_board = 0;
    // The amount: digits[0..length). A digit goes in at position typed and the text ends after it,
    // so after Enter or a function key (typed back to 0) the old digits stay until the next digit.
    std::array<char, kMaxAmountDigits> digits{};
    std::size_t length = 0;
    std::size_t typed = 0;
};

// Tells the frontend what Enter would do now.
void tell_entry(const Entry& e) {
    show::Entry told;
    told.target = e.target;
    told.sign = e.sign;
    told.digits.assign(e.digits.data(), e.length);
    told.board = e.show_board != 0 && ScoreboardOn != 0;
    show::entry(told);
}

// What an input asks of enter_score.
enum class Action { Continue, Board, Done, Reversed };

// The amount's decimal value modulo 2^32, as a signed 32-bit number (an empty amount is 0).
std::int32_t amount_value(const Entry& e) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < e.length; ++i) value = value * 10u + static_cast<std::uint32_t>(e.digits[i] - '0');
    return static_cast<std::int32_t>(value);
}

Action apply_enter(Entry& e) {
    // Unsigned arithmetic: the score wraps as signed 32-bit instead of overflowing.
    const auto value = static_cast<std::uint32_t>(amount_value(e));
    auto& score = player_score(e.target);
    const std::uint32_t delta = e.sign > 0 ? value : 0u - value;
    score = static_cast<std::int32_t>(static_cast<std::uint32_t>(score) + delta);
    show::score(e.target, static_cast<std::int32_t>(delta), score);
    e.typed = 0;
    return e.show_board != 0 && ScoreboardOn != 0 ? Action::Board : Action::Done;
}

void type_digit(Entry& e, char digit) {
    if (e.typed >= kMaxAmountDigits) return;
    e.digits[e.typed++] = digit;
    e.length = e.typed;
}

void choose_target(Entry& e, std::int16_t player) {
    e.target = player;
    set_leds(player <= PlayerCount ? player : 0);
    e.typed = 0;
}

// One keystroke of the entry (read_keystroke's codes).
Action act(Entry& e, std::int16_t key) {
    if (key == pc::kKeyEnter || key == kLineFeed) return apply_enter(e);
    if (key == pc::kKeyEscape) return Action::Done;
    if (key >= '0' && key <= '9') {
        type_digit(e, static_cast<char>(key));
    } else if (key == pc::kKeyBackspace || key == pc::kKeyDel) {
        if (e.typed > 0) e.length = --e.typed;
    } else if (key == '-' || key == '+') {
        e.sign = key == '-' ? -1 : 1;
        e.show_board = 1;
    } else if (key == ' ') {
        e.show_board = 0;
    } else if (key >= kKeyF1 && key <= kKeyF4) {
        choose_target(e, static_cast<std::int16_t>(key - kKeyF1 + 1));
    } else if (key == kKeyDelete) {
        return Action::Reversed;
    }
    return Action::Continue;
}

// Waits for a keystroke or both mouse buttons; the buttons stand for Enter.
std::int16_t next_input(bool& from_mouse) {
    for (;;) {
        if (pc::key_ready()) {
            from_mouse = false;
            return read_keystroke();
        }
        if (host_buttons() == kHostBoth) {
            from_mouse = true;
            return pc::kKeyEnter;
        }
        poll_step();
    }
}

// The wait under the scoreboard. A digit starts a new amount and signs and extended keys act as in
// the entry; anything else ends the entry, and the border goes back to black.
Action board_wait(Entry& e) {
    wait_release();
    while (!pc::key_ready() && host_buttons() != kHostBoth) poll_step();
    wait_release();
    if (pc::key_ready()) {
        const std::int16_t key = read_keystroke();
        if (key >= '0' && key <= '9') {
            e.typed = 0;
            return act(e, key);
        }
        if (key == '+' || key == '-' || key >= kExtendedKey) return act(e, key);
    }
    border_off();
    return Action::Done;
}

}  // namespace

std::int16_t enter_score(std::int16_t n) {
    Entry e;
    e.sign = n > 0 ? 1 : -1;
    e.target = static_cast<std::int16_t>(n > 0 ? n : -n);
    e.show_board = ScoreboardAlways;
    show::phase(show::Phase::ScoreEntry, e.target);
    tell_entry(e);
    for (;;) {
        bool from_mouse = false;
        Action action = act(e, next_input(from_mouse));
        tell_entry(e);
        while (action == Action::Board) {
            show_scoreboard();
            show::phase(show::Phase::Scoreboard, 0);
            action = board_wait(e);
            if (action != Action::Done) {
                show::phase(show::Phase::ScoreEntry, e.target);
                tell_entry(e);
            }
        }
        if (action == Action::Reversed) return -1;
        if (action == Action::Done) {
            // Both mouse buttons served as Enter and no scoreboard took them: let them go first, or
            // the question loop's next wait (a hands-off lock opens at once on them, a race ends
            // without an answer) would take the same gesture a second time.
            if (from_mouse) wait_release();
            return 0;
        }
    }
}

void show_scoreboard() {
    set_text_mode_40();
    cursor_hide();
    // Off, then on: the mode change blackened the hardware border behind the console's back.
    border_off();
    border_on();
    set_border(kBoardBorderColour);
    put_centered_40col(kBoardTitle, 1, kTitleRow, kScreenColumns40, kFillAttr, kTitleAttr);
    int shown = 0;
    for (int player = 1; player <= kMaxPlayers; ++player) {
        if (!owns_a_button(player)) continue;
        ++shown;
        const char* text = shown_name(player);
        char score[16];
        std::snprintf(score, sizeof score, "%" PRId32, player_score(player));
        const auto name_row = static_cast<std::uint8_t>(1 + kRowsPerContestant * shown);
        put_centered_40col(text, 1, name_row, kScreenColumns40, kFillAttr, kNameAttr);
        put_centered_40col(score, 1, static_cast<std::uint8_t>(name_row + 2), kScreenColumns40, kFillAttr, kScoreAttr);
    }
}

void put_centered_40col(const char* text, std::uint8_t column, std::uint8_t row, std::uint8_t width,
                        std::uint8_t fill_attr, std::uint8_t text_attr) {
    // Two 40-column rows share one 160-byte row of the 80-column addressing.
    const auto row80 = static_cast<std::uint8_t>((row + 1) / 2);
    const auto column80 = static_cast<std::uint8_t>(row % 2 == 1 ? column : column + 40);
    put_centered(text, column80, row80, width, fill_attr, text_attr);
}
