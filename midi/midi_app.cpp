#include "midi/midi_app.h"

#include "midi/images.h"
#include "midi/midi_player.h"
#include "midi/strings.h"

CMidiApp::CMidiApp() : CFilePlayerApp("qvmidi", kMidiPlayerClass)
{
    AddMidiStrings();
    AddMidiImages();
}

std::unique_ptr<CWnd> CMidiApp::CreatePlayer()
{
    return std::make_unique<CMidiPlayer>();
}
