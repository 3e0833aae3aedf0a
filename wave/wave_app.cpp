/*
 * Sets up the wave application: adds its strings and images, then supplies its player window.
 */
#include "wave/wave_app.h"

#include "wave/images.h"
#include "wave/strings.h"
#include "wave/wave_player.h"

CWaveApp::CWaveApp() : CFilePlayerApp("qvwav", kWavePlayerClass)
{
    AddWaveStrings();
    AddWaveImages();
}

std::unique_ptr<CWnd> CWaveApp::CreatePlayer()
{
    return std::make_unique<CWavePlayer>();
}
