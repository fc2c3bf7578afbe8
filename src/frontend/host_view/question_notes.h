// Notes for the host (--questions FILE): each question's text, its answer and any notes, shown on
// the host view only while that question is played. The file is read once when the program
// boots; the view reads the notes from here (plain process-wide state, as the options are).
//
// FILE is either plain UTF-8 text or, when its name ends in ".csv", a CSV file:
//   - text: questions separated by blank lines; in each, a line beginning "Answer:" is the
//     answer, the first other line is the question and the lines after it are notes;
//   - CSV: one row a question, columns question, answer and notes (optional; more columns are
//     more notes), a first row "question,answer,..." taken as a header; quoted fields as
//     spreadsheets write them (commas, doubled quotes and line breaks inside quotes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host_view {

struct QuestionNote {
    std::string question;            // UTF-8
    std::string answer;              // UTF-8, empty when the file gives none
    std::vector<std::string> notes;  // UTF-8, one line each
};

struct QuestionNotes {
    bool given = false;  // --questions named a file
    std::string path;    // as given
    std::vector<QuestionNote> questions;
};

// Reads the notes from text (the file's bytes; csv chooses the format). False with a message
// saying what is wrong and where when the text is not UTF-8, a quote is left open, or it holds
// no question.
bool parse_question_notes(std::string_view text, bool csv, std::vector<QuestionNote>& out, std::string& error);

// Reads path (a name ending in ".csv", in any case, is CSV) into the notes the view shows. False
// with a message naming the file when it cannot be read or parsed; the notes stay unset then.
bool load_question_notes(const std::string& path, std::string& error);

// What both frontends do when they boot: with path (--questions) not empty, loads it, or says
// why not on stderr after "program: " and returns false (the start ends there).
bool load_question_notes_option(const std::string& path, const char* program);

// The notes of this run; given is false without --questions.
const QuestionNotes& question_notes();
void set_question_notes(const QuestionNotes& notes);

}  // namespace host_view
