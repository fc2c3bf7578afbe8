// What the picture types' checks share (each type's check is in its own file, named by its row in
// picture_types.cpp): reading the whole file, and the wording of their verdicts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/picture.h"

namespace kit {

inline KitPictureCheck verdict(KitPictureVerdict v, std::string reason) { return {v, std::move(reason), {}}; }
inline KitPictureCheck ok() { return KitPictureCheck{}; }

// "640 x 480".
std::string size_text(long width, long height);
// What follows a true-colour picture's size when it is too large: ", larger than the kit shows
// (8192 a side, 8192 x 6144 in all)".
std::string photo_limit_text();

// Reads the whole file (limit_for as read_file_status takes it), or says in failure why it cannot
// be shown: false then.
bool read_whole(const char* path, FileLimit limit_for, std::vector<std::uint8_t>& bytes, KitPictureCheck& failure);

// The mode's size for messages: "640 x 480" ("?" for a number that names no mode).
std::string mode_size(int number);
// The refusal of a picture whose mode (an SVGA one) is not on offer.
KitPictureCheck not_on_offer(int mode);

}  // namespace kit
