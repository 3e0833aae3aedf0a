#include "cd/cd_app.h"

#include "cd/cd_player.h"
#include "cd/images.h"
#include "cd/resource.h"

CCdApp::CCdApp() : CPlayerApp("qvcd", "qvcd.ini")
{
    AddCdStrings();
    AddCdImages();
}

bool CCdApp::InitInstance()
{
    if (ActivateRunningCopy(kCdPlayerClass))
        return false;
    AdoptMainWindow(std::make_unique<CCdPlayer>());
    // The player may have been closed already, under a message box about its first disc.
    if (auto* const player = dynamic_cast<CCdPlayer*>(GetMainWnd()); player && m_nCmdShow != SW_HIDE)
        player->Activate();
    return true;
}
