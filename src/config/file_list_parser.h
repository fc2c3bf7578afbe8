// The file-list parser: reads the list of media files that ends a media directive into its
// MediaList, with the lexer in file-name mode.
#pragma once

#include <cstdint>

#include "config/lexer.h"
#include "config/line_reader.h"
#include "media/media_list.h"

// Seconds each listed file stays up in a slide show.
inline constexpr std::int16_t kListedFileSeconds = 3;

// Reads an optional ":" or "=", then names separated by commas or blanks (a comma at a line end
// carries the list on past empty and comment lines), adding each to list. A missing file is
// printed and counted, and the list goes on. Every name read is noted in ListedFiles. list_name
// names the list in messages ("WELCOME", "PLAYER 2"). Gives 0 when a line end ended the list
// (current is that TK_END_OF_LINE), -1 otherwise (current is the TK_END_OF_FILE or the token in
// error, already reported).
std::int16_t parse_file_list(const char* list_name, File& file, Token& current, MediaList& list);
