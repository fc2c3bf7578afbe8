// The console primitives: the only code that touches the virtual PC's screen, cursor, border,
// mouse driver, keyboard queue and lock flags. Columns and rows are 1-based.
#pragma once

#include <cstdint>

// 1 when a game port answers (its axis lines read 0), else 0.
std::uint8_t port_present();

// Copies width x height cells (character, attribute pairs, row after row) to the text screen at
// (column, row) of the 80-column layout.
void put_text_block(const std::uint8_t* cells, std::uint8_t column, std::uint8_t row, std::uint8_t width,
                    std::uint8_t height);

std::uint16_t mouse_buttons();  // bit 0 left, bit 1 right, bit 2 middle
std::uint16_t mouse_reset();    // 0 without a mouse, else its button count
void mouse_hide();

void flush_keyboard();  // discards every waiting keystroke

void caps_lock_on();
void caps_lock_off();
void num_lock_on();
void num_lock_off();
void scroll_lock_on();
void scroll_lock_off();

void cursor_hide();     // saves the cursor shape, then hides the cursor
void cursor_restore();  // brings back the saved shape (0, 0 before any cursor_hide)
void locate(std::uint8_t column, std::uint8_t row);

// Writes text centred in a field of width cells at (column, row), blanks in fill_attr around it;
// a text longer than the field runs past it. Cells past column 80 continue on the next row.
void put_centered(const char* text, std::uint8_t column, std::uint8_t row, std::uint8_t width, std::uint8_t fill_attr,
                  std::uint8_t text_attr);

void video_init();  // records the video state for the border operations
void border_off();
void border_on();
void set_border(std::uint8_t colour);

// Puts the module's state back as at program start (tests).
void reset_console_state();
