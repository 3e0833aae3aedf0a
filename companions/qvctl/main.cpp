/*
 * Joins the program's arguments into one command line, or reads lines from standard input, and
 * prints an answer for each. One Controller serves the whole run, so what a startup leaves is
 * there for the lines after it. At the end of input the session is closed down if it was started;
 * a single command from the arguments ends without that step.
 */
#include "companions/qvctl/controller.h"

#include <csignal>
#include <iostream>

namespace {

constexpr const char* kUsage = R"(Usage: qvctl [COMMAND]
Drives the Trivane players. Without a command, reads one per line from standard input.

  startup                      start the known players hidden; Power Off then only hides a player
  closedown                    undo that, leave stack mode and close the hidden players
  showall | hideall            show or hide every player
  getplayerorder               switch stack mode on or off
  instackmode                  print 1 in stack mode, else 0
  arrangeplayer                lay the column out where it is
  arrangeplayerfromplayer X Y  lay the column out from that corner; prints 0 when there is none
  dragplayers                  start a move of every player
  changecolor N                choose colour scheme 1 to 9
  setactiveplayer NAME         choose "Wave Player", "Midi Player" or "CDPlayer"
  getactiveplayerid            print the active player's name
  post PLAYER PM_NAME [N]      post a control message, such as PM_PLAY, to wave, midi or cd
  status PLAYER                print the display's icon id and two lines, and the capability mask
)";

// Prints exactly one line; false when that is an error.
bool Answer(Controller& controller, const std::string& line)
{
    // Errors go to standard output as answers too, so a reader can pair answers with lines.
    // std::endl flushes, which lets a program at the other end of a pipe read one answer before it
    // sends more.
    try {
        std::cout << controller.Run(line) << std::endl;
        return true;
    } catch (const CommandError& error) {
        std::cout << "error: " << error.what() << std::endl;
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    if (line == "--help" || line == "--version") {
        std::cout << (line == "--help" ? kUsage : "qvctl " QVCTL_VERSION "\n");
        return EXIT_SUCCESS;
    }

    // A reader that goes away must not keep us from closing down.
    std::signal(SIGPIPE, SIG_IGN);
    Controller controller;
    if (argc > 1)
        return Answer(controller, line) ? EXIT_SUCCESS : EXIT_FAILURE;
    // A failed line neither ends the loop nor changes the exit status.
    while (std::getline(std::cin, line))
        Answer(controller, line);
    controller.CloseDownIfStarted();
    return EXIT_SUCCESS;
}
