/*
 * Runs one file dialog per table row, in save or open mode, and checks both the path it returns
 * and the message box it gives. The rig holds the script for the dialog and the answer for the
 * box, and both are registered before DoModal blocks. The script types each name and presses
 * Return, then presses Escape if the row expects no path.
 */
#include "platform/ui/file_dialog.h"

#include "tests/rig/sandbox.h"
#include "tests/rig/ui_rig.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using enum FileDialogOptions::Mode;

constexpr ControlTemplate kControls[] = {
    {IDC_FILE_NAME, ControlKind::Edit, "", {0, 0, 90, 12}, WS_TABSTOP},
    {IDC_FILE_LIST, ControlKind::ListBox, "", {0, 20, 90, 60}},
    {IDC_FILE_DIRECTORIES, ControlKind::ListBox, "", {100, 20, 90, 60}},
    {IDC_FILE_FOLDER, ControlKind::Static, "", {100, 0, 90, 9}},
    {IDC_FILE_TYPES, ControlKind::ComboBox, "", {0, 90, 90, 30}},
    {IDC_FILE_DRIVES, ControlKind::ComboBox, "", {100, 90, 90, 30}},
};

TEST(FileDialog, AcceptsOnlyANameThatSuitsItsMode)
{
    const std::string folder = rig::Sandbox() / "takes";
    rig::WriteFile(folder + "/old.WAV", "");
    rig::WriteFile(folder + "/sub/tune.mid", "");
    // With only the read permission left, the kept.wav row gets the read-only message instead of
    // the question about replacing.
    fs::permissions(rig::WriteFile(folder + "/kept.wav", ""), fs::perms::owner_read);

    const std::string exists = "\nThis file already exists.\n\nReplace the existing file?";
    const struct {
        FileDialogOptions::Mode mode;
        std::vector<std::string> typed;
        // Added to folder to give the full path. Empty means no file was chosen: IDCANCEL and an
        // empty path name.
        std::string chosen;
        // The box names the path, from the folder on.
        std::string box;
        int answer = IDOK;
    } cases[] = {
        {Save, {"new"}, "/new.WAV"},
        {Save, {folder + "/sub/../a b.snd"}, "/a b.snd"},
        {Save, {"", "sub", "new.wav"}, "/sub/new.wav"},
        {Save, {"old"}, "/old.WAV", "/old.WAV" + exists, IDYES},
        {Save, {"old.WAV"}, "", "/old.WAV" + exists, IDNO},
        {Save, {"kept.wav"}, "", "/kept.wav\nThis file is read-only. Use a different file name."},
        {Save, {"nowhere/new"}, "", "/nowhere/new.WAV\nThis folder does not exist."},
        {Open, {"old"}, "/old.WAV"},
        {Open, {"sub/*.mid", "tune.mid"}, "/sub/tune.mid"},
        {Open, {"new"}, "", "/new.WAV\nThis file does not exist."},
    };
    rig::UiRig ui;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed.back());
        // "WAV" is added to a name without an extension, so "new" gives new.WAV, while "a b.snd"
        // keeps its own.
        CFileDialog dialog({"", {0, 0, 200, 110}, kControls}, nullptr,
                           {each.mode, "Choose", "WAV", "Sound|*.wav||", folder});
        ui.ExpectDialog([&](CDialog&) {
            for (const std::string& name : each.typed) {
                dialog.GetDlgItem(IDC_FILE_NAME).SetWindowText(name);
                ui.Key(dialog, VK_RETURN);
            }
            // A refused name leaves the dialog open, so without Escape DoModal would not return.
            if (each.chosen.empty())
                ui.Key(dialog, VK_ESCAPE);
        });
        if (!each.box.empty())
            ui.ExpectBox(folder + each.box, each.answer);
        EXPECT_EQ(dialog.DoModal(), each.chosen.empty() ? IDCANCEL : IDOK);
        EXPECT_EQ(dialog.GetPathName(), each.chosen.empty() ? "" : folder + each.chosen);
    }
}

} // namespace
