#include "config/file_list_parser.h"

#include <string>

#include "config/listed_files.h"
#include "game/settings.h"
#include "pc/console_out.h"

namespace {

// File-name mode lasts exactly as long as the list is read, whichever way it ends.
class FileNameModeScope {
public:
    FileNameModeScope() { FileNameMode = 1; }
    ~FileNameModeScope() { FileNameMode = 0; }
    FileNameModeScope(const FileNameModeScope&) = delete;
    FileNameModeScope& operator=(const FileNameModeScope&) = delete;
};

}  // namespace

std::int16_t parse_file_list(const char* list_name, File& file, Token& current, MediaList& list) {
    const FileNameModeScope mode;
    current = next_token(file);
    if (current.kind == TK_COLON || current.kind == TK_EQUALS) current = next_token(file);

    for (;;) {
        switch (current.kind) {
            case TK_FILENAME: {
                const bool found = list.add(current.c_text(), kListedFileSeconds) == 0;
                if (!found) {
                    pc::console_print("File not found: '%s'\r\n", current.c_text());
                    count_error();
                }
                ListedFiles.push_back({list_name, file.line(), *current.text, found});
                current = next_token(file);
                continue;
            }
            case TK_COMMA:
                current = next_token(file);
                if (current.kind == TK_FILENAME || current.kind == TK_END_OF_FILE) continue;
                if (current.kind == TK_END_OF_LINE) {
                    while (current.kind == TK_END_OF_LINE) current = next_token(file);
                    continue;
                }
                break;
            case TK_END_OF_LINE: return 0;
            default: break;
        }
        if (current.kind != TK_END_OF_FILE) {
            const std::string message = std::string(list_name) + " expected a valid filelist";
            file.report_error(message.c_str(), current.c_text());
        }
        return -1;
    }
}
