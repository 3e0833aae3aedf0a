// The MIDI Mapper: lets the user choose the SoundFont that MIDI files are played with.

#include "platform/base/path.h"
#include "platform/media/sequencer/sound_font.h"
#include "platform/ui/application.h"
#include "platform/ui/file_dialog_template.h"
#include "platform/ui/message_box.h"

namespace {

constexpr char kTitle[] = "MIDI Mapper";
constexpr auto kControls = FileDialogControls("OK");

// The dialog opens on the SoundFont in use, with its folder and file title filled in. When none is
// set, the folder stays empty.
FileDialogOptions MakeOptions(const std::string& soundFont)
{
    return {.title = kTitle,
            .defaultExtension = "sf2",
            .filter = "SoundFont (*.sf2;*.sf3)|*.sf2;*.sf3|All Files (*.*)|*.*||",
            .initialFolder = soundFont.empty() ? "" : GetFolder(soundFont),
            .initialName = GetFileTitle(soundFont)};
}

class CSoundFontDialog : public CFileDialog {
public:
    CSoundFontDialog()
        : CFileDialog({kTitle, kFileDialogPlace, kControls}, nullptr, MakeOptions(sequencer::GetSoundFont()))
    {
    }

private:
    bool OnInitDialog() override
    {
        CenterWindow();
        return CFileDialog::OnInitDialog();
    }

    // The choice is stored here and not after the dialog, so a failure can be shown while it is
    // open. True is returned only when the file passed the test and was saved; a file that fails
    // the test does not reach ChooseSoundFont.
    bool OnFileNameOK(const std::string& path) override
    {
        if (!sequencer::IsSoundFont(path))
            ShowMessage(path + "\nThis file is not a SoundFont.", MB_ICONEXCLAMATION);
        else if (!sequencer::ChooseSoundFont(path))
            ShowMessage("The choice could not be saved in " + GetSettingsFolder() + ".", MB_ICONEXCLAMATION);
        else
            return true;
        return false;
    }
};

class CMapperApp : public CWinApp {
public:
    CMapperApp() : CWinApp("qvmidimap", "system.ini") {}

private:
    bool InitInstance() override
    {
        // The result is not needed, since OnFileNameOK has already stored the choice.
        CSoundFontDialog().DoModal();
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return CMapperApp().Run(argc, argv);
}
