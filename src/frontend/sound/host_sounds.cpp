#include "frontend/sound/host_sounds.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace sound {
namespace {

HostSounds g_sounds;

constexpr const char* kCueNames[pc::kToneCueCount] = {"", "buzz", "correct", "incorrect", "warn"};
constexpr const char* kExtensions[] = {"wav", "ogg", "flac"};

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool same_letters(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// The cue a file name stands for ("Buzz.WAV": Buzz), None for any other name.
pc::ToneCue cue_of_file(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return pc::ToneCue::None;
    const std::string stem = name.substr(0, dot);
    const std::string extension = name.substr(dot + 1);
    if (std::none_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* known) { return same_letters(extension, known); }))
        return pc::ToneCue::None;
    for (int c = 1; c < pc::kToneCueCount; ++c)
        if (same_letters(stem, kCueNames[c])) return static_cast<pc::ToneCue>(c);
    return pc::ToneCue::None;
}

std::string joined(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

const char* cue_name(pc::ToneCue cue) {
    const auto index = static_cast<std::size_t>(cue);
    return index < std::size(kCueNames) ? kCueNames[index] : "";
}

bool find_host_sounds(const std::string& dir, HostSounds& out, std::string& error) {
    out = HostSounds{};
    out.given = true;
    out.dir = dir;
    const std::unique_ptr<DIR, DirCloser> folder(opendir(dir.c_str()));
    if (!folder) {
        error = "cannot read the sounds folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    // The names of each signal's files, in byte order so that the message does not depend on the
    // order the folder lists them in.
    std::array<std::vector<std::string>, pc::kToneCueCount> names;
    errno = 0;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string name = entry->d_name;
        const pc::ToneCue cue = cue_of_file(name);
        if (cue != pc::ToneCue::None) names[static_cast<std::size_t>(cue)].push_back(name);
    }
    if (errno != 0) {
        error = "cannot read the sounds folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    for (int c = 1; c < pc::kToneCueCount; ++c) {
        std::vector<std::string>& files = names[static_cast<std::size_t>(c)];
        if (files.empty()) continue;
        std::sort(files.begin(), files.end());
        HostSound& sound = out.by_cue[static_cast<std::size_t>(c)];
        sound.file = files.front();
        if (files.size() > 1) {
            sound.problem =
                std::string("is not the only file for ") + kCueNames[c] + ": " + files[1] + " is one too (keep one)";
            continue;
        }
        decode_sound_file(joined(dir, sound.file), sound.decoded, sound.problem);
    }
    return true;
}

std::string first_problem(const HostSounds& sounds) {
    for (const HostSound& sound : sounds.by_cue)
        if (!sound.problem.empty()) return sound.file + " " + sound.problem;
    return {};
}

bool load_host_sounds_option(const std::string& dir, bool check, const char* program) {
    if (dir.empty()) return true;
    HostSounds sounds;
    std::string error;
    if (!find_host_sounds(dir, sounds, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    if (const std::string problem = first_problem(sounds); !check && !problem.empty()) {
        std::fprintf(stderr, "%s: the sound %s (in %s)\n", program, problem.c_str(), dir.c_str());
        return false;
    }
    g_sounds = std::move(sounds);
    return true;
}

const HostSounds& host_sounds() { return g_sounds; }
void set_host_sounds(const HostSounds& sounds) { g_sounds = sounds; }

const HostSound* playable_sound(pc::ToneCue cue) {
    const auto index = static_cast<std::size_t>(cue);
    if (!g_sounds.given || cue == pc::ToneCue::None || index >= g_sounds.by_cue.size()) return nullptr;
    const HostSound& sound = g_sounds.by_cue[index];
    return sound.file.empty() || !sound.problem.empty() ? nullptr : &sound;
}

void describe_host_sounds(pc::Equipment& equipment) {
    equipment.sounds_given = g_sounds.given;
    equipment.sounds_dir = g_sounds.dir;
    equipment.sounds.clear();
    if (!g_sounds.given) return;
    for (int c = 1; c < pc::kToneCueCount; ++c) {
        const HostSound& sound = g_sounds.by_cue[static_cast<std::size_t>(c)];
        equipment.sounds.push_back({kCueNames[c], sound.file, sound.decoded.length_ms(), sound.problem});
    }
}

}  // namespace sound
