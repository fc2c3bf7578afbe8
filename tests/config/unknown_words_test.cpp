// The keyword a mistyped word of QUIZBELL.INI is nearest to, for the quiz check's hints: slips of
// the fingers find their keyword, named in full; words far from every keyword, and
// words too short to tell, find none.
#include <gtest/gtest.h>

#include <string>

#include "config/unknown_words.h"
#include "support/case_name.h"

namespace {

struct NearCase {
    const char* name;
    const char* word;
    const char* nearest;  // "" for none
};

class Nearest : public ::testing::TestWithParam<NearCase> {};

TEST_P(Nearest, KeywordOfASlip) { EXPECT_EQ(nearest_keyword(GetParam().word), GetParam().nearest); }

INSTANTIATE_TEST_SUITE_P(Cases, Nearest,
                         ::testing::Values(NearCase{"LetterLeftOut", "CHEKPORT", "CHECKPORT"},
                                           NearCase{"LetterLeftOutLowerCase", "tiebraker", "TIEBREAKER"},
                                           NearCase{"LettersSwapped", "SCOERBOARD", "SCOREBOARD"},
                                           NearCase{"LetterAdded", "MOUUSE", "MOUSE"},
                                           NearCase{"LetterChangedInAnAbbreviation", "PLAYR", "PLAYERS"},
                                           NearCase{"AdvertisementsShortened", "ADVERTS", "ADVERTISEMENTS"},
                                           NearCase{"FarFromEvery", "XYZZY", ""}, NearCase{"TooShort", "QX", ""},
                                           NearCase{"ANumber", "12", ""}),
                         qbtest::ByName{});

}  // namespace
