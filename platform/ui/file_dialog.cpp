/*
 * Runs a dialog in which the user browses folders and picks a file to open or save. ShowFolder is
 * the centre: it reads a folder, stores its contents and refills the file, directory and drive
 * lists from them. List events and typed folders or patterns come to it through ChangeFolder,
 * while a typed file name goes through checks in AcceptTypedName, which alone ends the dialog with
 * IDOK. The path vectors run parallel to the lists' lines, so a list and its vector must be
 * refilled together.
 */
#include "platform/ui/file_dialog.h"

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Shared by all file dialogs of the program and set whenever a folder is shown, even if the dialog
// is then cancelled.
std::string g_lastFolder;

bool IsFolder(const std::string& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool Allows(const std::string& path, int use)
{
    return access(path.c_str(), use) == 0;
}

const char* FindObstacleToWriting(const std::string& path)
{
    constexpr auto kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code ignored;
    const fs::file_status file = fs::status(path, ignored);
    // The folder is tested first, so that a missing folder is not reported as one where files
    // cannot be made.
    if (!IsFolder(GetFolder(path)))
        return "This folder does not exist.";
    if (!exists(file))
        return Allows(GetFolder(path), W_OK) ? nullptr : "Files cannot be made in this folder.";
    if (!is_regular_file(file))
        return "This name is not that of a file.";
    // The mode is looked at as well, because the superuser is allowed to write anything.
    if (!Allows(path, W_OK) || (file.permissions() & kAnyWrite) == fs::perms::none)
        return "This file is read-only. Use a different file name.";
    return nullptr;
}

} // namespace

CFileDialog::CFileDialog(const DialogTemplate& layout, CWnd* parent, FileDialogOptions options)
    : CDialog(layout, parent), m_options(std::move(options))
{
}

const MessageMap& CFileDialog::GetMessageMap() const
{
    static const MessageMap map{
        &CDialog::GetMessageMap(),
        {
            OnNotify(IDC_FILE_LIST, LBN_SELCHANGE, &CFileDialog::OnFileSelChange),
            OnNotify(IDC_FILE_LIST, LBN_DBLCLK, &CFileDialog::OnFileDoubleClick),
            OnNotify(IDC_FILE_DIRECTORIES, LBN_DBLCLK, &CFileDialog::OnDirectoryChosen),
            OnNotify(IDC_FILE_TYPES, CBN_SELCHANGE, &CFileDialog::OnTypeChange),
            OnNotify(IDC_FILE_DRIVES, CBN_SELCHANGE, &CFileDialog::OnDriveChange),
        }};
    return map;
}

bool CFileDialog::OnInitDialog()
{
    SetWindowText(m_options.title);
    // The patterns must be set before a folder is shown, because FillFiles lists by them.
    FillTypes();
    ShowFirstFolder();
    NameEdit().SetWindowText(m_options.initialName);
    return true;
}

// Enter in the directory list opens the selected folder instead of accepting a file. While the
// name field is hidden, OK does nothing else.
void CFileDialog::OnOK()
{
    if (DirectoryList().HasFocus())
        OnDirectoryChosen();
    else if (NameEdit().IsWindowVisible())
        AcceptTypedName();
}

std::string CFileDialog::GetListedPath(int index)
{
    return JoinPath(m_folder, FileList().GetText(index));
}

int CFileDialog::ShowMessage(const std::string& text, unsigned style)
{
    return MessageBox(this, text, m_options.title, style);
}

void CFileDialog::OnFileSelChange()
{
    if (const int line = FileList().GetCurSel(); line >= 0)
        NameEdit().SetWindowText(FileList().GetText(line));
}

void CFileDialog::OnFileDoubleClick()
{
    OnFileSelChange();
    OnOK();
}

void CFileDialog::OnDirectoryChosen()
{
    if (const int line = DirectoryList().GetCurSel(); line >= 0)
        ChangeFolder(m_directories.at(line), IDC_FILE_DIRECTORIES);
}

// The folder is not read again: FillFiles filters the names already held in m_contents.
void CFileDialog::OnTypeChange()
{
    m_patterns = m_typePatterns.at(TypeList().GetCurSel());
    FillFiles();
    OnLBSelChangedNotify(IDC_FILE_TYPES);
}

void CFileDialog::OnDriveChange()
{
    ChangeFolder(m_drives.at(DriveList().GetCurSel()), IDC_FILE_DRIVES);
}

void CFileDialog::FillTypes()
{
    const std::vector<std::string> fields = Split(m_options.filter, "|");
    for (std::size_t field = 0; field + 1 < fields.size(); field += 2) {
        TypeList().AddString(fields[field]);
        m_typePatterns.push_back(fields[field + 1]);
    }
    TypeList().SetCurSel(0);
    m_patterns = m_typePatterns.at(0);
}

void CFileDialog::ShowFirstFolder()
{
    std::error_code ignored;
    const std::string workingDirectory = fs::current_path(ignored);
    for (const std::string& folder :
         {m_options.initialFolder, g_lastFolder, workingDirectory, GetHomeFolder(), std::string("/")}) {
        // ShowFolder gives an empty error on success, so the first folder that can be read ends
        // the search. A relative folder is taken from the working directory.
        if (!folder.empty() && !ShowFolder(ResolvePath(workingDirectory, folder)))
            return;
    }
}

// The members change only after the folder has been read, so a failure leaves the open folder and
// g_lastFolder as they were. They are set before the fills, which read them.
std::error_code CFileDialog::ShowFolder(std::string folder)
{
    std::error_code error;
    FolderContents contents = ReadFolder(folder, error);
    if (error)
        return error;
    m_contents = std::move(contents);
    g_lastFolder = m_folder = std::move(folder);
    GetDlgItem(IDC_FILE_FOLDER).SetWindowText(m_folder);
    FillFiles();
    FillDirectories();
    FillDrives();
    return {};
}

void CFileDialog::FillFiles()
{
    // A copy is filtered, so that m_contents keeps the names that another type may need.
    std::vector<std::string> files = m_contents.files;
    std::erase_if(files, [this](const std::string& name) { return !MatchesPatterns(name, m_patterns); });
    FileList().SetStrings(files);
}

// The way down to the open folder, each step indented further, and then the folders in it.
void CFileDialog::FillDirectories()
{
    m_directories = ListAncestors(m_folder);
    std::vector<std::string> lines;
    for (const std::string& ancestor : m_directories)
        lines.push_back(std::string(lines.size(), ' ') + GetFileTitle(ancestor) + "/");
    // For /home/me there are three ancestor lines, so openLine is 2, and the folders inside are
    // indented by four spaces.
    const int openLine = static_cast<int>(lines.size()) - 1;
    const std::string indent(lines.size() + 1, ' ');
    for (const std::string& name : m_contents.folders) {
        m_directories.push_back(JoinPath(m_folder, name));
        lines.push_back(indent + name);
    }
    DirectoryList().SetStrings(lines);
    DirectoryList().SetCurSel(openLine);
    DirectoryList().SetTopIndex(openLine - 1);
}

// The deepest drive that holds the open folder is the selected one.
void CFileDialog::FillDrives()
{
    m_drives = ListDrives();
    DriveList().ResetContent();
    for (const std::string& drive : m_drives)
        DriveList().AddString(drive);
    // Ancestors run from "/" down, and each match replaces the selection before it. With drives
    // "/" and "/home/me", the folder /home/me/music first selects "/" and then "/home/me".
    for (const std::string& ancestor : ListAncestors(m_folder)) {
        if (const auto drive = std::find(m_drives.begin(), m_drives.end(), ancestor); drive != m_drives.end())
            DriveList().SetCurSel(static_cast<int>(drive - m_drives.begin()));
    }
}

// A copy, since showing the folder refills the lists that it may come from.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void CFileDialog::ChangeFolder(std::string folder, int controlId)
{
    // The user's choice has already moved the selection, so both lists are refilled to point at
    // the folder that is still open.
    if (const std::error_code error = ShowFolder(folder)) {
        FillDirectories();
        FillDrives();
        Complain(folder, "This folder cannot be opened: " + error.message() + ".");
        return;
    }
    OnLBSelChangedNotify(controlId);
}

// What was typed is a folder to open, patterns to list by, or the file.
void CFileDialog::AcceptTypedName()
{
    const std::string typed(Trim(NameEdit().GetWindowText()));
    if (typed.empty())
        return;
    std::string path = ResolvePath(m_folder, typed);
    // A trailing slash always means a folder, so a missing one is reported as a folder that cannot
    // be opened.
    if (IsFolder(path) || typed.ends_with('/')) {
        NameEdit().SetWindowText("");
        ChangeFolder(path, IDC_FILE_DIRECTORIES);
        return;
    }
    // A file that really has "*" or "?" in its name is taken as that file, not as a pattern.
    const bool exists = Allows(path, F_OK);
    if (!exists && GetFileTitle(path).find_first_of("*?") != std::string::npos) {
        m_patterns = GetFileTitle(path);
        ChangeFolder(GetFolder(path), IDC_FILE_TYPES);
        return;
    }

    const bool saving = m_options.mode == FileDialogOptions::Mode::Save;
    // With "wav" as the default, saving "tune" gives "tune.wav". When opening, an existing "tune"
    // is kept as typed. Only the last part of the path is searched, so a dot in a folder's name
    // does not count.
    if ((saving || !exists) && GetFileTitle(path).find('.') == std::string::npos)
        path += "." + m_options.defaultExtension;
    // OnFileNameOK is asked only after the file checks have passed. Any refusal goes back to the
    // name field with its text selected.
    if ((saving ? MaySave(path) : MayOpen(path)) && OnFileNameOK(path)) {
        m_pathName = path;
        EndDialog(IDOK);
        return;
    }
    GotoDlgCtrl(NameEdit());
}

bool CFileDialog::MayOpen(const std::string& path)
{
    if (Allows(path, R_OK))
        return true;
    Complain(path, Allows(path, F_OK) ? "This file cannot be read." : "This file does not exist.");
    return false;
}

bool CFileDialog::MaySave(const std::string& path)
{
    if (const char* problem = FindObstacleToWriting(path)) {
        Complain(path, problem);
        return false;
    }
    // A new file needs no question. For an existing one the second button, No, is the default, so
    // a hasty Enter does not replace it.
    return !Allows(path, F_OK) ||
           ShowMessage(path + "\nThis file already exists.\n\nReplace the existing file?",
                       MB_ICONEXCLAMATION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void CFileDialog::Complain(const std::string& path, const std::string& problem)
{
    ShowMessage(path + "\n" + problem, MB_ICONEXCLAMATION);
}
