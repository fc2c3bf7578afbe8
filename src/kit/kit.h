// The graphics kit: video modes, PCX header and mode choice, PCX and GIF display, text reset.
#pragma once

#include <cstdint>

inline constexpr int kKitTextMode40 = 0;
inline constexpr int kKitTextMode80 = 3;
inline constexpr int kKitVga256 = 20;    // 320 x 200, 256 colours
inline constexpr int kKitSvga640 = 25;   // 640 x 480, 256 colours (after kit_svga_init)
inline constexpr int kKitFirstSvgaMode = 24;
inline constexpr std::size_t kPcxHeaderBytes = 128;

int kit_set_mode(int mode);
int kit_test_mode(int mode, int pages);
int kit_pcx_header(const char* path, std::uint8_t* header);
int kit_pcx_mode(const std::uint8_t* header);
int kit_show_pcx(const char* path, int options);
int kit_show_gif(const char* path, int options);
int kit_svga_init(int method);
int kit_reset();
