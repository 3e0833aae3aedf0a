/*
 * Creates the application object and hands it the command line.
 */
#include "cd/cd_app.h"

int main(int argc, char** argv)
{
    CCdApp theApp;
    return theApp.Run(argc, argv);
}
