// A fresh working directory for one configuration test, with the reader's globals reset, and the
// capture of what the reader prints.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "config/lexer.h"
#include "config/listed_files.h"
#include "game/settings.h"
#include "media/media_list.h"
#include "support/program_run.h"

namespace configtest {

class ConfigDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game_settings();
        clear_all_media_lists();
        ListedFiles.clear();
        FileNameMode = 0;
    }
    void TearDown() override {
        reset_game_settings();
        clear_all_media_lists();
        FileNameMode = 0;
    }
    void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }
    void write_ini(const std::string& bytes) const { dir_.write("QUIZBELL.INI", bytes); }

    qbtest::WorkDir dir_;
};

// What body prints to stdout (the console passes through to it before take-over).
template <typename Body>
std::string printed_by(Body body) {
    ::testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace configtest
