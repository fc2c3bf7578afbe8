// The secrets of the phones' server: the join code every request must carry and the tokens that
// let a page take its buzzer back. Both come from the system's random source; both are compared
// in constant time.
#pragma once

#include <string>
#include <string_view>

namespace sources::phones {

inline constexpr int kJoinCodeChars = 12;  // 5 bits each: 60 bits

// A new random string of chars letters and digits (5 bits each, no look-alikes such as 0 and o),
// from getrandom(). Empty when the system has no random source to give.
std::string random_code(int chars);

// Whether a equals b, taking the same time whatever their contents (it depends on the lengths
// alone).
bool same_secret(std::string_view a, std::string_view b);

}  // namespace sources::phones
