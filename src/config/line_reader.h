// The line reader of the configuration file: hands out its characters one at a time from a line
// buffer, takes one character back, keeps the line and column that error messages quote, and
// prints configuration errors with that position.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pc/dos_file.h"

class File {
public:
    // Longest line piece one read delivers; a longer physical line arrives as several lines.
    static constexpr int kLineMax = 255;
    // get_char's value for the end of input; never a character.
    static constexpr std::int16_t kEndOfInput = -1;

    // Opens the file for reading in text mode. A missing or unreadable file (a FIFO, socket or
    // device too: "Access denied."), a failed open (both counted as errors) and an empty file (a
    // warning; the file is closed again) are reported here and leave the stream closed. A null or
    // empty name is kept as absent. Reading ends at the length the file had when opened.
    explicit File(const char* path);
    // Frees the path; does not close the stream (the owner calls close first).
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes the stream if one is open; a failure is reported and counted. Either way the stream
    // is gone afterwards, so reading then gives end of input and a second close does nothing.
    void close();
    bool is_open() const { return file_.is_open(); }

    // Reads the next line piece (at most kLineMax bytes, a CR LF pair counted as its one LF) into
    // the buffer; false at end of input or on a read error, changing nothing.
    bool read_line();
    // The next character, 0 to 255, or kEndOfInput (again on every later call). Stream must be open.
    std::int16_t get_char();
    // Makes c the next character get_char returns; -1 leaves nothing pending. Overwriting a pending
    // character prints a warning (not counted).
    void push_back(std::int16_t c);

    // Prints message, then the path, line and the column of the token just read (token_text may be
    // null), and counts one error.
    void report_error(const char* message, const char* token_text) const;

    // For tests and messages.
    const char* path_text() const;
    std::int32_t line() const { return line_; }
    std::int16_t column() const { return column_; }
    std::int16_t pushed() const { return pushed_; }

private:
    // The next byte of the file, or -1 at its end (its length when opened) or on a read error;
    // peek_byte leaves it to be read again.
    int next_byte();
    int peek_byte();

    pc::DosFile file_;
    std::array<unsigned char, 4096> chunk_{};  // read ahead from file_
    std::size_t chunk_at_ = 0;
    std::size_t chunk_end_ = 0;
    std::optional<std::string> path_;
    std::int32_t line_ = 0;
    std::int16_t column_ = -1;  // -1 until the first read forces one
    std::array<char, kLineMax + 1> buffer_{};
    bool at_text_end_ = false;  // a Ctrl-Z was read: the text ends there
    static constexpr int kTextEndMarker = 0x1A;
    std::int16_t pushed_ = -1;
};
