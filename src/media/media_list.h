// The media lists: ordered lists of media files with a wrapping cursor, and the fifteen global
// lists that QUIZBELL.INI fills.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One file of a list.
class MediaEntry {
public:
    // Keeps the path, upper-cased, only when it is non-empty and the file exists and may be read;
    // otherwise the entry is missing.
    MediaEntry(const char* path, std::int16_t seconds);

    bool is_missing() const { return !path_.has_value(); }
    const std::string& path() const { return *path_; }
    // How long a slide show keeps this entry up; 0 or less: until a key is pressed.
    std::int16_t seconds() const { return seconds_; }
    // Puts the file on the screen (show_file); the result is not looked at.
    void show() const;

private:
    std::optional<std::string> path_;
    std::int16_t seconds_;
};

class MediaList {
public:
    // Appends a file; 0 when appended, -1 (list unchanged) when the name is empty or the file does
    // not exist or may not be read. The cursor does not move.
    int add(const char* path, std::int16_t seconds);
    bool is_empty() const { return entries_.empty(); }
    // The number of entries, as wide as the list can grow (no 16-bit cut: a list of 32,768 files
    // or more is shown like any other).
    std::ptrdiff_t count() const { return static_cast<std::ptrdiff_t>(entries_.size()); }
    const MediaEntry& entry(std::ptrdiff_t index) const { return entries_[static_cast<std::size_t>(index)]; }

    // The slide show: every file in turn until the host ends it; gives 27 (Escape) or 3 (both
    // mouse buttons). Returns at once for an empty list.
    int show_all();
    // Puts up one file, a random step on from the one shown last; returns once it is drawn.
    void show_random();
    // The step show_random takes, 1 to count, drawn from the program's random generator: one
    // value r gives (count x r) / 32768 + 1, so up to 32,768 entries every step can come. A longer
    // list draws as many values as it takes (r of 30 bits for up to 2^30 entries, and so on).
    // Needs a list that is not empty.
    std::ptrdiff_t random_step() const;

    // The cursor: the index of the next entry show_all puts up or the entry show_random showed
    // last; -1 until first used.
    std::ptrdiff_t cursor() const { return cursor_; }

    // Empties the list (tests; the program's lists live for the whole run).
    void clear();

private:
    std::vector<MediaEntry> entries_;
    std::ptrdiff_t cursor_ = -1;
};

// The fifteen lists, each named after the keyword that fills it. Constructed before main in this
// order, destroyed after the exit routines in the reverse order.
extern std::array<MediaList, 4> PlayerMedia;  // PLAYER n: index n - 1
extern MediaList AllWrongMedia;
extern MediaList LockedMedia;
extern MediaList UnlockedMedia;
extern MediaList HandsOffMedia;
extern MediaList NoAnswerMedia;
extern MediaList CorrectlyMedia;
extern MediaList IncorrectlyMedia;
extern MediaList UnansweredMedia;
extern MediaList WelcomeMedia;
extern MediaList AdvertisementsMedia;
extern MediaList CreditsMedia;

inline MediaList& player_media(int player) { return PlayerMedia[static_cast<std::size_t>(player - 1)]; }

// Empties all fifteen lists (tests).
void clear_all_media_lists();
