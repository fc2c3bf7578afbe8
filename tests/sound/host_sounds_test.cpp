// The host's sounds folder: each signal's file found by its name in any case, decoded by what it
// holds (WAV written byte by byte here; FLAC and OGG Vorbis written by libsndfile), its channels
// mixed down; what cannot be played is said with the file's name, and a signal without a file
// keeps its tone.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/sound/host_sounds.h"
#include "support/program_run.h"
#include "support/wav_file.h"

namespace {

using pc::ToneCue;
using qbtest::TempDir;

constexpr int kRate = 22050;

// A file of libsndfile's own writing (format as SF_FORMAT_*), of the given samples.
bool write_with_sndfile(const std::string& path, int format, const std::vector<std::int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    const sf_count_t wrote = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return wrote == static_cast<sf_count_t>(samples.size());
}

// A sine at 440 Hz: what a lossy encoder keeps close to.
std::vector<std::int16_t> sine(std::size_t count) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(10000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / kRate));
    return out;
}

sound::HostSounds find(const TempDir& dir) {
    sound::HostSounds sounds;
    std::string error;
    EXPECT_TRUE(sound::find_host_sounds(dir.path().string(), sounds, error)) << error;
    return sounds;
}

const sound::HostSound& of(const sound::HostSounds& sounds, ToneCue cue) {
    return sounds.by_cue[static_cast<std::size_t>(cue)];
}

TEST(HostSounds, EachSignalByItsNameInAnyCaseDecodedByWhatItHolds) {
    TempDir dir;
    const auto samples = qbtest::distinct_samples(1000);
    dir.write("Buzz.WAV", qbtest::wav_bytes(samples, kRate));
    ASSERT_TRUE(write_with_sndfile((dir.path() / "CORRECT.Flac").string(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, samples));
    ASSERT_TRUE(
        write_with_sndfile((dir.path() / "warn.ogg").string(), SF_FORMAT_OGG | SF_FORMAT_VORBIS, sine(kRate / 2)));
    // Not the signals' files: another stem, another extension, no extension.
    dir.write("incorrect.mp3", "ID3");
    dir.write("buzzer.wav", qbtest::wav_bytes(samples, kRate));
    dir.write("correct", "");
    const sound::HostSounds sounds = find(dir);
    EXPECT_EQ(of(sounds, ToneCue::Buzz).file, "Buzz.WAV");
    EXPECT_EQ(of(sounds, ToneCue::Buzz).decoded.samples, samples);
    EXPECT_EQ(of(sounds, ToneCue::Buzz).decoded.rate_hz, kRate);
    EXPECT_EQ(of(sounds, ToneCue::Correct).file, "CORRECT.Flac");
    EXPECT_EQ(of(sounds, ToneCue::Correct).decoded.samples, samples) << "FLAC is lossless";
    EXPECT_EQ(of(sounds, ToneCue::Warn).file, "warn.ogg");
    EXPECT_EQ(of(sounds, ToneCue::Warn).problem, "");
    EXPECT_NEAR(of(sounds, ToneCue::Warn).decoded.length_ms(), 500, 5);
    EXPECT_EQ(of(sounds, ToneCue::Incorrect).file, "") << "the tone stays";
    EXPECT_EQ(sound::first_problem(sounds), "");
}

TEST(HostSounds, ChannelsAreMixedDownToOne) {
    TempDir dir;
    dir.write("buzz.wav", qbtest::wav_bytes({100, 300, -2000, -4000, 7, 9}, kRate, 2));
    const sound::HostSounds sounds = find(dir);
    EXPECT_EQ(of(sounds, ToneCue::Buzz).decoded.samples, (std::vector<std::int16_t>{200, -3000, 8}));
}

struct Unplayable {
    std::string name;
    std::string file;
    std::string bytes;
    std::string problem;  // its start
};

class HostSoundsUnplayable : public ::testing::TestWithParam<Unplayable> {};

TEST_P(HostSoundsUnplayable, IsSaidWithTheFilesName) {
    TempDir dir;
    dir.write(GetParam().file, GetParam().bytes);
    const sound::HostSounds sounds = find(dir);
    const std::string problem = sound::first_problem(sounds);
    EXPECT_EQ(problem.rfind(GetParam().file + " " + GetParam().problem, 0), 0u) << problem;
}

const std::string kSecond = qbtest::wav_bytes(std::vector<std::int16_t>(8000, 5), 8000);

INSTANTIATE_TEST_SUITE_P(
    Files, HostSoundsUnplayable,
    ::testing::Values(Unplayable{"NotASound", "warn.ogg", "this is text", "cannot be decoded: "},
                      Unplayable{"Truncated", "buzz.wav",
                                 qbtest::wav_bytes(qbtest::distinct_samples(100), kRate).substr(0, 30),
                                 "cannot be decoded: "},
                      Unplayable{"Empty", "correct.wav", qbtest::wav_bytes({}, kRate), "holds no sound"},
                      Unplayable{"LongerThan30Seconds", "incorrect.wav",
                                 qbtest::wav_bytes(std::vector<std::int16_t>(std::size_t{31} * 1000, 1), 1000),
                                 "lasts 31.0 s, longer than 30 s"},
                      Unplayable{"LargerThan16MB", "buzz.wav", std::string(16 * 1024 * 1024 + 1, 'x'),
                                 "is 16.0 MB, larger than 16 MB"}),
    [](const ::testing::TestParamInfo<Unplayable>& p) { return p.param.name; });

// Exactly 30 s is allowed: the bound is inclusive.
TEST(HostSounds, ThirtySecondsIsAllowed) {
    TempDir dir;
    dir.write("buzz.wav", qbtest::wav_bytes(std::vector<std::int16_t>(std::size_t{30} * 1000, 1), 1000));
    const sound::HostSounds sounds = find(dir);
    EXPECT_EQ(sound::first_problem(sounds), "");
    EXPECT_EQ(of(sounds, ToneCue::Buzz).decoded.length_ms(), 30000);
}

// Which of two files the host meant is not guessed: both are named, whatever the folder's order.
TEST(HostSounds, TwoFilesForOneSignalAreAMistake) {
    TempDir dir;
    dir.write("buzz.wav", kSecond);
    dir.write("BUZZ.OGG", kSecond);
    const sound::HostSounds sounds = find(dir);
    EXPECT_EQ(sound::first_problem(sounds), "BUZZ.OGG is not the only file for buzz: buzz.wav is one too (keep one)");
}

TEST(HostSounds, AFolderThatCannotBeReadIsSaid) {
    TempDir dir;
    sound::HostSounds sounds;
    std::string error;
    const std::string missing = (dir.path() / "none").string();
    EXPECT_FALSE(sound::find_host_sounds(missing, sounds, error));
    EXPECT_EQ(error, "cannot read the sounds folder " + missing + ": No such file or directory");
    dir.write("file", "x");
    EXPECT_FALSE(sound::find_host_sounds((dir.path() / "file").string(), sounds, error));
    EXPECT_EQ(error, "cannot read the sounds folder " + (dir.path() / "file").string() + ": Not a directory");
}

// A FIFO of a sound's name would hold the start up for ever if it were opened.
TEST(HostSounds, AFifoIsNoSound) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir.path() / "buzz.wav").c_str(), 0600), 0);
    EXPECT_EQ(sound::first_problem(find(dir)), "buzz.wav is not a file");
}

}  // namespace
