// The directive parser: reads QUIZBELL.INI into the settings, the names and the media lists.
#pragma once

// Reads the whole file when the name is present and not empty; every error is printed where it is
// found and counted in ErrorCount. ListedFiles holds the names this load listed.
void load_config(const char* name);
void parse_config(const char* name);
