#include "wave/wave_app.h"

#include "wave/images.h"
#include "wave/strings.h"
#include "wave/wave_player.h"

CWaveApp::CWaveApp() : CFilePlayerApp("qvwav", kWavePlayerClass)
{
    AddWaveStrings();
    AddWaveImages();
}

CWnd* CWaveApp::CreatePlayer()
{
    return new CWavePlayer;
}
