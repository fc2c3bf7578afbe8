#include "frontend/host_view/question_notes.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/cp437.h"

namespace host_view {
namespace {

QuestionNotes g_notes;

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool equals_word(std::string_view s, std::string_view word) {
    s = trimmed(s);
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (static_cast<char>(std::tolower(static_cast<unsigned char>(s[i]))) != word[i]) return false;
    return true;
}

// The line (1 first) where the first byte that is not UTF-8 stands, 0 when all of it is.
int first_bad_line(std::string_view text) {
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\n') ++line;
        if (!pc::decode_utf8(text, at)) return line;
    }
    return 0;
}

// Splits lines at LF, a CR before it dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

constexpr std::string_view kAnswer = "answer:";

bool is_answer(std::string_view line) {
    return line.size() >= kAnswer.size() && equals_word(line.substr(0, kAnswer.size()), kAnswer);
}

void parse_text(std::string_view text, std::vector<QuestionNote>& out) {
    QuestionNote note;
    bool open = false;
    const auto close = [&] {
        if (open) out.push_back(std::move(note));
        note = QuestionNote{};
        open = false;
    };
    for (std::string_view line : lines_of(text)) {
        const std::string_view words = trimmed(line);
        if (words.empty()) {
            close();
            continue;
        }
        open = true;
        if (is_answer(words))
            note.answer = trimmed(words.substr(kAnswer.size()));
        else if (note.question.empty())
            note.question = words;
        else
            note.notes.emplace_back(words);
    }
    close();
}

struct CsvRows {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
};

void on_field(void* field, std::size_t size, void* data) {
    auto* rows = static_cast<CsvRows*>(data);
    rows->row.emplace_back(static_cast<const char*>(field), size);
}

void on_row_end(int, void* data) {
    auto* rows = static_cast<CsvRows*>(data);
    rows->rows.push_back(std::move(rows->row));
    rows->row.clear();
}

bool read_csv(std::string_view text, CsvRows& rows, std::string& error) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = "cannot start the CSV reader";
        return false;
    }
    const std::size_t read = csv_parse(&parser, text.data(), text.size(), on_field, on_row_end, &rows);
    bool ok = read == text.size();
    if (!ok) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(read), '\n');
        error = "line " + std::to_string(line) +
                ": a quote in a field that is not quoted whole, or after the closing quote of one (a field "
                "with quotes is quoted whole, the quotes in it doubled)";
    } else if (csv_fini(&parser, on_field, on_row_end, &rows) != 0) {
        ok = false;
        error = "the last quoted field is never closed (its closing quote is missing)";
    }
    csv_free(&parser);
    return ok;
}

bool parse_csv(std::string_view text, std::vector<QuestionNote>& out, std::string& error) {
    CsvRows rows;
    if (!read_csv(text, rows, error)) return false;
    bool first = true;
    for (const std::vector<std::string>& row : rows.rows) {
        const bool header =
            first && row.size() >= 2 && equals_word(row[0], "question") && equals_word(row[1], "answer");
        first = false;
        // A row of blanks is no question; one with only an answer is (a picture question).
        const bool blank = std::all_of(row.begin(), row.end(), [](const std::string& f) { return trimmed(f).empty(); });
        if (header || blank) continue;
        QuestionNote note;
        note.question = trimmed(row[0]);
        if (row.size() > 1) note.answer = trimmed(row[1]);
        for (std::size_t i = 2; i < row.size(); ++i)
            for (std::string_view line : lines_of(row[i]))
                if (!trimmed(line).empty()) note.notes.emplace_back(trimmed(line));
        out.push_back(std::move(note));
    }
    return true;
}

bool ends_in_csv(const std::string& path) {
    return path.size() >= 4 && equals_word(std::string_view(path).substr(path.size() - 4), ".csv");
}

}  // namespace

bool parse_question_notes(std::string_view text, bool csv, std::vector<QuestionNote>& out, std::string& error) {
    out.clear();
    if (const int line = first_bad_line(text); line != 0) {
        error = "line " + std::to_string(line) + " is not UTF-8 text (save the file as UTF-8)";
        return false;
    }
    // A spreadsheet's or an editor's byte order mark is not part of the first question.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (csv) {
        if (!parse_csv(text, out, error)) return false;
    } else {
        parse_text(text, out);
    }
    if (out.empty()) {
        error = "it holds no question";
        return false;
    }
    return true;
}

namespace {

// The file's bytes; false with errno set when it cannot be read.
bool read_bytes(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    const bool ok = std::ferror(file) == 0;
    const int saved = errno;
    std::fclose(file);
    errno = saved;
    return ok;
}

}  // namespace

bool load_question_notes(const std::string& path, std::string& error) {
    std::string text;
    errno = 0;
    if (!read_bytes(path, text)) {
        error = "cannot read the questions file " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    QuestionNotes notes;
    if (!parse_question_notes(text, ends_in_csv(path), notes.questions, error)) {
        error = "the questions file " + path + ": " + error;
        return false;
    }
    notes.given = true;
    notes.path = path;
    g_notes = std::move(notes);
    return true;
}

bool load_question_notes_option(const std::string& path, const char* program) {
    if (path.empty()) return true;
    std::string error;
    if (load_question_notes(path, error)) return true;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
}

const QuestionNotes& question_notes() { return g_notes; }
void set_question_notes(const QuestionNotes& notes) { g_notes = notes; }

}  // namespace host_view
