#include "frontend/sources/event_device/sysfs_node.h"

#include <linux/input-event-codes.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace sources::event_device {
namespace {

std::string first_line(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool key_bitmap_has(const std::string& bitmap, int bits_per_word, int first, int end) {
    std::vector<std::string> words;
    std::istringstream in(bitmap);
    for (std::string word; in >> word;) words.push_back(word);
    // The last word holds keys 0 up to bits_per_word - 1.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const unsigned long long value = std::strtoull(words[i].c_str(), nullptr, 16);
        const int base = static_cast<int>(words.size() - 1 - i) * bits_per_word;
        for (int bit = 0; bit < bits_per_word && bit < 64; ++bit) {
            const int code = base + bit;
            if (code >= first && code < end && ((value >> bit) & 1ULL) != 0) return true;
        }
    }
    return false;
}

SysfsNode read_sysfs_node(const std::string& path, const std::string& sysfs_root) {
    const std::size_t slash = path.rfind('/');
    const std::string node = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string device = sysfs_root + "/class/input/" + node + "/device/";
    SysfsNode out;
    out.name = first_line(device + "name");
    out.phys = first_line(device + "phys");
    out.uniq = first_line(device + "uniq");
    const std::string keys = first_line(device + "capabilities/key");
    constexpr int kWordBits = static_cast<int>(sizeof(long) * CHAR_BIT);
    out.has_joystick_buttons = key_bitmap_has(keys, kWordBits, BTN_JOYSTICK, BTN_DIGI) ||
                               key_bitmap_has(keys, kWordBits, BTN_TRIGGER_HAPPY1, BTN_TRIGGER_HAPPY40 + 1);
    return out;
}

}  // namespace sources::event_device
