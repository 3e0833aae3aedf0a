#include "midi/midi_app.h"

#include "midi/images.h"
#include "midi/midi_player.h"
#include "midi/strings.h"

CMidiApp::CMidiApp() : CFilePlayerApp("qvmidi", kMidiPlayerClass)
{
    AddMidiStrings();
    AddMidiImages();
}

CWnd* CMidiApp::CreatePlayer()
{
    return new CMidiPlayer;
}
