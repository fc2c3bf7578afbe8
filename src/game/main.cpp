// QuizBell: a quiz show buzzer system. The program takes no arguments; everything it is told comes
// from QUIZBELL.INI in the current directory.
#include "game/startup.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    pc::power_on(argc, argv);
    // Ends through the exit routines, as a return from main would.
    pc::exit_program(run_program());
}
