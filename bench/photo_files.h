// Photos a benchmark makes once with ImageMagick, in a folder of its own removed when the
// benchmark ends, with the SVGA modes offered to show them in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "frontend/script/virtual_machine.h"

namespace bench {

// The start of every benchmark photo: a smooth plasma enlarged to a phone's 12 MP, as detailed at
// the screen's size as a phone photo is, written as a JPEG of quality 90 to path.
inline std::string phone_photo_command(const std::string& path) {
    return "convert -seed 4 -size 800x600 plasma: -resize 4000x3000! -quality 90 " + path;
}

class PhotoFiles {
public:
    // name: the folder's; make(dir): the shell commands that write the files into dir.
    template <typename Make>
    PhotoFiles(const std::string& name, Make make) {
        dir_ = std::filesystem::temp_directory_path() / ("quizbell-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        made_ = std::system((make(dir_.string()) + " >/dev/null 2>&1").c_str()) == 0;
        enable_svga();
    }
    ~PhotoFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PhotoFiles(const PhotoFiles&) = delete;
    PhotoFiles& operator=(const PhotoFiles&) = delete;

    bool made() const { return made_; }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
    bool made_ = false;
};

}  // namespace bench
