/*
 * Starts the wave player and returns the result of its run as the exit status.
 */
#include "wave/wave_app.h"

int main(int argc, char** argv)
{
    CWaveApp theApp;
    return theApp.Run(argc, argv);
}
