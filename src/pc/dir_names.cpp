#include "pc/dir_names.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "pc/dos_file.h"

namespace pc {

std::vector<std::string> dos_directory_names(const std::string& dos_dir) {
    const std::string host = dos_dir.empty() ? std::string(".") : resolve_dos_path(dos_dir.c_str());
    std::vector<std::string> names;
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) return names;
    while (const dirent* entry = ::readdir(d))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pc
