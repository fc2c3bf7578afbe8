#include "frontend/sdl/keyboard_map.h"

#include "pc/keyboard.h"

namespace sdl {
namespace {

constexpr KeyResult character(std::uint8_t code) { return {KeyAction::Char, code}; }
constexpr KeyResult extended(std::uint8_t scan) { return {KeyAction::Extended, scan}; }

struct ExtendedKey {
    SDL_Keycode sym;
    std::uint8_t scan;
};

// F5-F8 are absent: they are the keyboard buzzers.
constexpr ExtendedKey kExtendedKeys[] = {
    {SDLK_F1, pc::kScanF1},         {SDLK_F2, pc::kScanF1 + 1},     {SDLK_F3, pc::kScanF1 + 2},
    {SDLK_F4, pc::kScanF1 + 3},     {SDLK_F9, pc::kScanF10 - 1},    {SDLK_F10, pc::kScanF10},
    {SDLK_UP, pc::kScanUp},         {SDLK_DOWN, pc::kScanDown},     {SDLK_LEFT, pc::kScanLeft},
    {SDLK_RIGHT, pc::kScanRight},   {SDLK_HOME, pc::kScanHome},     {SDLK_END, pc::kScanEnd},
    {SDLK_PAGEUP, pc::kScanPgUp},   {SDLK_PAGEDOWN, pc::kScanPgDn}, {SDLK_INSERT, pc::kScanInsert},
    {SDLK_DELETE, pc::kScanDelete},
};

// The keypad's second meaning, used while Num Lock is off (with it on, the digits come as text).
constexpr ExtendedKey kKeypadKeys[] = {
    {SDLK_KP_8, pc::kScanUp},          {SDLK_KP_2, pc::kScanDown}, {SDLK_KP_4, pc::kScanLeft},
    {SDLK_KP_6, pc::kScanRight},       {SDLK_KP_7, pc::kScanHome}, {SDLK_KP_1, pc::kScanEnd},
    {SDLK_KP_9, pc::kScanPgUp},        {SDLK_KP_3, pc::kScanPgDn}, {SDLK_KP_0, pc::kScanInsert},
    {SDLK_KP_PERIOD, pc::kScanDelete},
};

constexpr int kKeyboardBuzzers = 4;  // F5..F8

}  // namespace

KeyResult map_key(SDL_Keycode sym, std::uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;

    if (sym >= SDLK_F5 && sym < SDLK_F5 + kKeyboardBuzzers)
        return {KeyAction::Buzzer, static_cast<std::uint8_t>(sym - SDLK_F5 + 1)};
    for (const ExtendedKey& key : kExtendedKeys)
        if (key.sym == sym) return extended(key.scan);
    if ((mod & KMOD_NUM) == 0)
        for (const ExtendedKey& key : kKeypadKeys)
            if (key.sym == sym) return extended(key.scan);

    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return alt ? KeyResult{KeyAction::ToggleFullscreen, 0} : character(pc::kKeyEnter);
        case SDLK_ESCAPE: return character(pc::kKeyEscape);
        case SDLK_BACKSPACE: return character(ctrl ? pc::kKeyDel : pc::kKeyBackspace);
        case SDLK_TAB: return character(pc::kKeyTab);
        case SDLK_PAUSE: return ctrl ? KeyResult{KeyAction::Stop, 0} : KeyResult{};
        default: break;
    }

    // Ctrl with a letter types its control code, as the BIOS does; Ctrl+C is the break key.
    // Ctrl together with Alt is left alone: some layouts type characters with it.
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        if (sym == SDLK_c) return {KeyAction::Stop, 0};
        return character(static_cast<std::uint8_t>(sym - SDLK_a + 1));
    }
    return {};
}

std::vector<std::uint8_t> text_codes(const char* utf8) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kLastPrintable = 0x7E;
    std::vector<std::uint8_t> codes;
    if (utf8 == nullptr) return codes;
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= kFirstPrintable && byte <= kLastPrintable) codes.push_back(byte);
    }
    return codes;
}

}  // namespace sdl
