/*
 * Builds the application object and returns the result of its Run as the exit code.
 */
#include "midi/midi_app.h"

int main(int argc, char** argv)
{
    CMidiApp theApp;
    return theApp.Run(argc, argv);
}
