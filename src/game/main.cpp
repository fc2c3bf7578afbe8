// QuizBell: a quiz show buzzer system. Everything the game is told comes from QUIZBELL.INI in the
// quiz folder; the command line (read by the frontend as the machine powers on) chooses how the
// machine runs it.
#include "game/quiz_check.h"
#include "game/startup.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    const pc::Program program = pc::power_on(argc, argv);
    // Ends through the exit routines, as a return from main would.
    pc::exit_program(program == pc::Program::Check ? run_quiz_check() : run_program());
}
