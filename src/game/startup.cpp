#include "game/startup.h"

#include "config/directive_parser.h"
#include "console/console.h"
#include "game/question_loop.h"
#include "game/random.h"
#include "game/resume.h"
#include "game/settings.h"
#include "input/host_controls.h"
#include "input/registration.h"
#include "media/media_list.h"
#include "media/show_file.h"
#include "pc/clock.h"
#include "pc/console_out.h"
#include "pc/machine.h"
#include "show/resume_state.h"
#include "show/show_events.h"

namespace {

constexpr int kRefusedStatus = 1;

bool refuse_to_start() {
    if (CheckPort != 0 && port_present() == 0) {
        pc::console_print("No game port detected.  Use CHECKPORT = NO to override.\r\n");
        return true;
    }
    if (UseMouse != 0) {
        if (mouse_reset() == 0) {
            pc::console_print("No mouse detected.  Use MOUSE = NO to use keyboard exclusively.\r\n");
            return true;
        }
        mouse_hide();
    }
    if (ErrorCount != 0) {
        pc::console_print("QUIZBELL Detected (%d) Errors\r\n", ErrorCount);
        return true;
    }
    PlayerCount = 0;
    for (const MediaList& list : PlayerMedia)
        if (!list.is_empty()) ++PlayerCount;
    if (PlayerCount < 1) {
        pc::console_print("No players were found.  Use  PLAYER n = filelist  to define players.\r\n\r\n");
        return true;
    }
    return false;
}

// The show as configured, for the frontend.
show::Setup configured_setup() {
    show::Setup setup;
    for (int player = 1; player <= kMaxPlayers; ++player) {
        show::SetupContestant& c = setup.contestants[static_cast<std::size_t>(player - 1)];
        c.name = shown_name(player);
        c.plays = !player_media(player).is_empty();
    }
    setup.mouse = UseMouse != 0;
    setup.scoreboard = ScoreboardOn != 0;
    setup.gate = GameGate == 0 ? show::Gate::Unlocked : GateHostOnly != 0 ? show::Gate::HostOnly : show::Gate::HandsOff;
    setup.tie_break = Tiebreaker == 1   ? show::TieBreak::QuickestFirst
                      : Tiebreaker == 2 ? show::TieBreak::SlowestFirst
                                        : show::TieBreak::Random;
    return setup;
}

}  // namespace

bool start_up_refuses() {
    set_text_mode();
    pc::console_print("QuizBell - the quiz show buzzer system\r\nv1.1 for Linux desktops\r\n\r\n");
    video_init();
    border_off();
    load_config(kConfigFileName);
    return refuse_to_start();
}

int run_program() {
    if (start_up_refuses()) return kRefusedStatus;
    const show::Setup setup = configured_setup();
    // A record of another quiz is refused before the console is taken over, as the others are.
    if (!show::resume_fits(setup.contestants)) return kRefusedStatus;
    show::setup(setup);

    pc::take_over_console();
    pc::at_exit(restore_console);
    cursor_hide();
    if (UseSvga != 0) enable_svga();
    const bool resumed = show::resume_state() != nullptr;
    const int questions_before = apply_resume();
    // A resumed show goes on where it stopped: its audience has seen the opening slide shows.
    if (!resumed) {
        show::phase(show::Phase::SlideShow, 0);
        AdvertisementsMedia.show_all();
        WelcomeMedia.show_all();
    }
    learn_players();
    // Seeded only now, so registration's random picks come from the unseeded sequence.
    seed_random(static_cast<std::uint32_t>(pc::calendar_seconds()));
    run_questions(questions_before);
    show::phase(show::Phase::Credits, 0);
    CreditsMedia.show_all();
    return 0;
}

void restore_console() {
    set_leds(0);
    restore_text_mode();
    set_text_mode();
    border_off();
    pc::console_set_text_colour(15);
    cursor_restore();
}
