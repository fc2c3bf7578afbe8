#include "config/line_reader.h"

#include <cerrno>
#include <cstring>

#include "game/settings.h"
#include "pc/console_out.h"
#include "pc/dos_file.h"

File::File(const char* path) {
    if (path != nullptr && *path != '\0') path_ = path;

    const int error = pc::dos_access_read(path);
    if (error != 0) {
        pc::console_print("Error reading %s:  ", path_text());
        if (error == ENOENT)
            pc::console_print("File or path not found.\r\n\r\n");
        else if (error == EACCES)
            pc::console_print("Access denied.\r\n\r\n");
        else
            pc::console_print("Unknown error code %d.\r\n", error);
        count_error();
        return;
    }
    if (!file_.open(path)) {
        pc::console_print("Error opening %s\r\n", path_text());
        count_error();
        return;
    }
    if (file_.length() == 0) {
        pc::console_print("Warning, File %s is empty\r\n", path_text());
        close();
    }
}

File::~File() = default;

const char* File::path_text() const { return path_ ? path_->c_str() : "(null)"; }

void File::close() {
    if (!file_.is_open()) return;
    // The stream is gone even when closing failed: reading it or closing it again would use a
    // descriptor the system has already released.
    const bool failed = !file_.close();
    if (failed) {
        pc::console_print("Error closing %s\r\n", path_text());
        count_error();
    }
}

int File::peek_byte() {
    if (chunk_at_ == chunk_end_) {
        chunk_at_ = 0;
        chunk_end_ = file_.read(chunk_.data(), chunk_.size());
        if (chunk_end_ == 0) return -1;
    }
    return chunk_[chunk_at_];
}

int File::next_byte() {
    const int c = peek_byte();
    if (c >= 0) ++chunk_at_;
    return c;
}

bool File::read_line() {
    if (!file_.is_open()) return false;
    // Read as a text stream: a CR LF pair arrives as one LF (a lone CR stays), so a file with CR LF
    // line ends reads exactly as one with LF alone, pieces and positions included. A Ctrl-Z marks
    // the end of a text file, as DOS editors wrote it: what follows it is never read.
    if (at_text_end_) return false;
    std::array<char, kLineMax + 1> piece{};
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(kLineMax)) {
        int c = next_byte();
        if (c == kTextEndMarker) at_text_end_ = true;
        if (c < 0 || at_text_end_) break;
        if (c == '\r' && peek_byte() == '\n') c = next_byte();
        piece[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (length == 0 || file_.failed()) return false;
    buffer_ = piece;
    // Wraps as the count's 32-bit type does, without signed overflow.
    line_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(line_) + 1u);
    column_ = 0;
    return true;
}

std::int16_t File::get_char() {
    if (pushed_ >= 0) {
        const std::int16_t c = pushed_;
        pushed_ = -1;
        return c;
    }
    // A NUL ends the line's characters: whatever follows it in the buffer is passed over.
    if (column_ < 0 || buffer_[static_cast<std::size_t>(column_)] == '\0') {
        if (!read_line()) return kEndOfInput;
    }
    const auto c = static_cast<unsigned char>(buffer_[static_cast<std::size_t>(column_)]);
    ++column_;
    return static_cast<std::int16_t>(c);
}

void File::push_back(std::int16_t c) {
    if (pushed_ > 0) pc::console_print("Err, File::push_back; prior pushback overwritten\r\n\r\n");
    pushed_ = c;
}

void File::report_error(const char* message, const char* token_text) const {
    pc::console_print("%s\r\n", message);
    const std::size_t length = token_text == nullptr ? 0 : std::strlen(token_text);
    // The column is worked out in 16 bits, as the fields are. It counts within the current line
    // piece, so a token that began in the piece before (a line over 255 bytes) gets a column of 0
    // or below; kept, as that is the position rule the messages follow.
    std::uint16_t column = static_cast<std::uint16_t>(static_cast<std::uint16_t>(column_) + 1u);
    if (pushed_ != -1) column = static_cast<std::uint16_t>(column - 1u);
    column = static_cast<std::uint16_t>(column - static_cast<std::uint16_t>(length));
    pc::console_print("%s  line %ld, col %d\r\n\r\n", path_text(), static_cast<long>(line_),
                      static_cast<int>(static_cast<std::int16_t>(column)));
    count_error();
}
