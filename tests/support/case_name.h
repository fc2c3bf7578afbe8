// Names of parameterised test cases: gtest allows letters, digits and '_' only.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace qbtest {

// The text with every character gtest does not allow in a name turned into '_'.
inline std::string case_name(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
    return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P over cases with a `name` member.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return case_name(info.param.name);
    }
};

}  // namespace qbtest
