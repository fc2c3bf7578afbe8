// Puts one media file on the screen by its type, and the video-mode operations around it.
#pragma once

#include <array>
#include <cstdint>

// The buffer both text paths read into; zero at start and never cleared between files.
inline constexpr std::size_t kFileBufferBytes = 4008;
extern std::array<std::uint8_t, kFileBufferBytes> FileBuffer;

// Shows a file by the extension found anywhere in its (upper-case) path: ".BIN"/".BSV" text-screen
// images, ".ANS"/".ASC" text through the console, ".PCX"/".GIF" pictures. 0 when put up, -1 when not.
int show_file(const char* path);
// A PCX or GIF picture in a mode chosen for it; 0 or -1.
int show_picture(const char* path);

void set_text_mode();      // kit mode 3, screen cleared
void set_text_mode_40();   // kit mode 0, screen cleared
void restore_text_mode();  // kit mode 3, then the kit's reset of the text screen
void enable_svga();        // lets the kit offer SVGA modes
