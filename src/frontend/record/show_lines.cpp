#include "frontend/record/show_lines.h"

#include <unistd.h>

#include <chrono>
#include <climits>

#include "frontend/record/json_line.h"
#include "pc/cp437.h"

namespace record {
namespace {

constexpr int kGapDigits = 3;  // microseconds
// The stamp of the entry that opened the buzz order: the gaps are measured from it.
std::int64_t g_first_buzz_us = 0;
QuizPlace g_place;

template <typename T, std::size_t N>
std::vector<std::int64_t> widened(const std::array<T, N>& values) {
    return {values.begin(), values.end()};
}

}  // namespace

void set_quiz_place(const QuizPlace& place) { g_place = place; }

QuizPlace quiz_place_now() {
    QuizPlace place;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) != nullptr) place.folder = folder;
    place.started_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return place;
}

std::string quiz_line(std::int64_t t_us, const std::array<show::SetupContestant, 4>& contestants) {
    std::vector<JsonLine> list;
    for (std::size_t i = 0; i < contestants.size(); ++i) {
        if (!contestants[i].plays) continue;
        list.push_back(JsonLine::object()
                           .number("contestant", static_cast<std::int64_t>(i + 1))
                           .string("name", pc::cp437_text_to_utf8(contestants[i].name)));
    }
    JsonLine line("quiz", t_us);
    line.objects("contestants", list);
    if (!g_place.folder.empty()) line.string("folder", g_place.folder).number("started_us", g_place.started_us);
    return line.text();
}

std::string resumed_line(std::int64_t t_us, const show::ResumeState& state) {
    return JsonLine("resumed", t_us)
        .string("from", state.record_path)
        .number("question", state.questions)
        .numbers("owners", widened(state.owners))
        .numbers("scores", widened(state.scores))
        .numbers("first_buzzes", widened(state.first_buzzes))
        .text();
}

std::string question_line(std::int64_t t_us, int number) {
    return JsonLine("question", t_us).number("number", number).text();
}

std::string buzz_line(const show::Buzz& entry) {
    if (entry.position == 1) g_first_buzz_us = entry.t_us;
    JsonLine line("buzz", entry.t_us);
    line.number_or_null("contestant", entry.contestant, 0)
        .number("line", entry.button)
        .number("position", entry.position)
        .decimal("gap_ms", static_cast<double>(entry.t_us - g_first_buzz_us) / 1000.0, kGapDigits);
    if (entry.tie) line.boolean("tie", true);
    return line.text();
}

std::string verdict_line(std::int64_t t_us, int contestant, bool correct) {
    return JsonLine("verdict", t_us).number("contestant", contestant).boolean("correct", correct).text();
}

std::string score_line(std::int64_t t_us, int contestant, std::int32_t amount, std::int32_t score) {
    return JsonLine("score", t_us)
        .number("contestant", contestant)
        .number("amount", amount)
        .number("score", score)
        .text();
}

std::string owner_line(std::int64_t t_us, int button, int contestant) {
    return JsonLine("owner", t_us).number("line", button).number("contestant", contestant).text();
}

std::string end_line(std::int64_t t_us, int status) { return JsonLine("end", t_us).number("status", status).text(); }

}  // namespace record
