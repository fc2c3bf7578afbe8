// The press record's JSON: strings escaped whatever bytes they hold, and the line's fields.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/record/json_line.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string json;
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

class JsonString : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonString, IsValidJsonForAnyBytes) { EXPECT_EQ(record::json_string(GetParam().text), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(Cases, JsonString,
                         ::testing::Values(EscapeCase{"Plain", "USB Gamepad", "\"USB Gamepad\""},
                                           EscapeCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                                           EscapeCase{"ControlCharacters", std::string("t\tn\nr\r\x01\x1f\x7f", 9),
                                                      "\"t\\tn\\nr\\r\\u0001\\u001f\\u007f\""},
                                           EscapeCase{"NulInside", std::string("a\0b", 3), "\"a\\u0000b\""},
                                           EscapeCase{"Utf8Kept", "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x8e\xae",
                                                      "\"Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x8e\xae\""},
                                           EscapeCase{"Latin1ByteReplaced", "Zo\xeb", "\"Zo\\ufffd\""},
                                           EscapeCase{"TruncatedSequence", "x\xe2\x82", "\"x\\ufffd\\ufffd\""},
                                           EscapeCase{"OverlongReplaced", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
                                           EscapeCase{"SurrogateReplaced", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
                                           EscapeCase{"AboveUnicodeReplaced", "\xf4\x90\x80\x80",
                                                      "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}),
                         [](const ::testing::TestParamInfo<EscapeCase>& p) { return std::string(p.param.name); });

TEST(JsonLine, FieldsInTheOrderGiven) {
    const std::string line = record::JsonLine("buzz", 1234567)
                                 .number("contestant", 2)
                                 .number_or_null("slot", -1, -1)
                                 .decimal("gap_ms", 0.3, 3)
                                 .boolean("tie", true)
                                 .string("name", "Pad \"1\"")
                                 .text();
    EXPECT_EQ(line,
              "{\"event\":\"buzz\",\"t_us\":1234567,\"contestant\":2,\"slot\":null,\"gap_ms\":0.300,"
              "\"tie\":true,\"name\":\"Pad \\\"1\\\"\"}");
}

}  // namespace
