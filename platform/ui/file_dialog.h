#pragma once

#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/folders.h"
#include "platform/ui/list_box.h"

// The controls of a template that CFileDialog fills and runs.
constexpr int IDC_FILE_HELP = 1038;
constexpr int IDC_FILE_READONLY = 1040;
constexpr int IDC_FILE_FOLDER = 1088;
constexpr int IDC_FILE_TYPES_LABEL = 1089;
constexpr int IDC_FILE_NAME_LABEL = 1090;
constexpr int IDC_FILE_DRIVES_LABEL = 1091;
constexpr int IDC_FILE_LIST = 1120;
constexpr int IDC_FILE_DIRECTORIES = 1121;
constexpr int IDC_FILE_TYPES = 1136;
constexpr int IDC_FILE_DRIVES = 1137;
constexpr int IDC_FILE_NAME = 1152;

struct FileDialogOptions {
    // Open accepts only a file that exists. Save refuses one that cannot be written, and asks
    // before it accepts one that exists.
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    // Also the caption of the dialog's message boxes.
    std::string title;
    // Without its dot; added to a typed name that has none.
    std::string defaultExtension;
    // Descriptions and patterns in turn: "Sound (*.wav)|*.wav|All Files (*.*)|*.*||".
    std::string filter;
    // When empty, where the program's last file dialog was, and at first the working directory.
    std::string initialFolder;
    std::string initialName;
};

// Chooses a file, on the caller's template.
class CFileDialog : public CDialog {
public:
    CFileDialog(const DialogTemplate& layout, CWnd* parent, FileDialogOptions options);

    // The whole path, after IDOK.
    const std::string& GetPathName() const { return m_pathName; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const MessageMap& GetMessageMap() const override;

    // The user has chosen another directory, file type or drive, and the file list is refilled.
    virtual void OnLBSelChangedNotify(int /*controlId*/) {}
    // The last word on the chosen file: false keeps the dialog open.
    virtual bool OnFileNameOK(const std::string& /*path*/) { return true; }

    CListBox& FileList() { return GetDlgItem<CListBox>(IDC_FILE_LIST); }
    std::string GetListedPath(int index);
    // A message box with the dialog's title.
    int ShowMessage(const std::string& text, unsigned style);

private:
    CListBox& DirectoryList() { return GetDlgItem<CListBox>(IDC_FILE_DIRECTORIES); }
    CComboBox& TypeList() { return GetDlgItem<CComboBox>(IDC_FILE_TYPES); }
    CComboBox& DriveList() { return GetDlgItem<CComboBox>(IDC_FILE_DRIVES); }
    CEdit& NameEdit() { return GetDlgItem<CEdit>(IDC_FILE_NAME); }

    void OnFileSelChange();
    void OnFileDoubleClick();
    void OnDirectoryChosen();
    void OnTypeChange();
    void OnDriveChange();

    void FillTypes();
    void ShowFirstFolder();
    std::error_code ShowFolder(std::string folder);
    void FillFiles();
    void FillDirectories();
    void FillDrives();
    void ChangeFolder(std::string folder, int controlId);

    void AcceptTypedName();
    bool MayOpen(const std::string& path);
    bool MaySave(const std::string& path);
    void Complain(const std::string& path, const std::string& problem);

    FileDialogOptions m_options;
    std::string m_pathName;
    std::string m_folder;
    FolderContents m_contents;
    std::string m_patterns;
    // What the lines of the three lists stand for.
    std::vector<std::string> m_typePatterns;
    std::vector<std::string> m_directories;
    std::vector<std::string> m_drives;
};
