// The host's own sounds (--sounds DIR): buzz, correct, incorrect and warn, each played in place
// of that tone. Each is a WAV, OGG or FLAC file of DIR named for its signal, the name and its
// extension in any case ("buzz.wav", "BUZZ.OGG", "Correct.Flac"); a signal with no such file
// keeps its tone. Two files for one signal are a mistake: which one the host meant is not ours to
// guess. The folder is read and every file decoded once, when the program boots; both frontends
// read the result here (plain process-wide state, as the options are).
#pragma once

#include <array>
#include <string>

#include "frontend/sound/sound_decode.h"
#include "pc/equipment.h"
#include "pc/speaker.h"

namespace sound {

struct HostSound {
    std::string file;     // its name in the folder, as found; empty: none there, the tone stays
    std::string problem;  // why it cannot be played ("cannot be decoded: ..."); empty when it can
    DecodedSound decoded;
};

struct HostSounds {
    bool given = false;                               // --sounds named a folder
    std::string dir;                                  // as given
    std::array<HostSound, pc::kToneCueCount> by_cue;  // None's stays empty
};

// The signal's name, the stem of its file: "buzz", "correct", "incorrect", "warn" ("" for None).
const char* cue_name(pc::ToneCue cue);

// Looks in dir for the four files and decodes those found. False, with a message naming the
// folder in error, when it cannot be read; a file that cannot be played is noted in its problem.
bool find_host_sounds(const std::string& dir, HostSounds& out, std::string& error);

// The first problem among the sounds, "buzz.ogg cannot be decoded: ...", or empty.
std::string first_problem(const HostSounds& sounds);

// What both frontends do when they boot: with dir not empty (--sounds), finds the sounds and keeps
// them for host_sounds(). A folder that cannot be read, or for the show (not check) a sound that
// cannot be played, is said on stderr after "program: " and gives false: the start ends there.
// The check lists them instead (describe_host_sounds).
bool load_host_sounds_option(const std::string& dir, bool check, const char* program);

// The sounds of this run; given is false without --sounds.
const HostSounds& host_sounds();
void set_host_sounds(const HostSounds& sounds);

// The sound to play in place of a tone of this cue, or null when the tone stays.
const HostSound* playable_sound(pc::ToneCue cue);

// This run's sounds as the quiz check lists them.
void describe_host_sounds(pc::Equipment& equipment);

}  // namespace sound
