#include "midi/midi_app.h"

#include "midi/images.h"
#include "midi/midi_player.h"
#include "midi/strings.h"
#include "platform/media/mci.h"

CMidiApp::CMidiApp() : CFilePlayerApp("qvmidi", kMidiPlayerClass)
{
    AddMidiStrings();
    AddMidiImages();
}

std::unique_ptr<CWnd> CMidiApp::CreatePlayer()
{
    // The SoundFont is read while the window is built.
    mci::PreloadSequencer();
    return std::make_unique<CMidiPlayer>();
}
