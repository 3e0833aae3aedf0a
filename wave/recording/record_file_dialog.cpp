/*
 * Sets up the common file dialog for saving a recording, with a WAV default extension and its own
 * title and filter, and paints its frame. The message map handles WM_PAINT here and passes on to
 * the base map for the rest.
 */
#include "wave/recording/record_file_dialog.h"

#include "platform/gdi/resources.h"
#include "shell/panel_drawing.h"
#include "wave/recording/resources.h"

CRecordFileDlg::CRecordFileDlg(const std::string& initialName, const std::string& initialFolder)
    : CFileDialog(kRecordFileTemplate, nullptr,
                  {.mode = FileDialogOptions::Mode::Save,
                   .title = LoadString(IDS_RECORD_FILE_TITLE),
                   .defaultExtension = "WAV",
                   .filter = LoadString(IDS_RECORD_FILE_FILTER),
                   .initialFolder = initialFolder,
                   .initialName = initialName})
{
}

const MessageMap& CRecordFileDlg::GetMessageMap() const
{
    // Built once, on the first call, and shared by all dialogs of this class.
    static const MessageMap map{&CFileDialog::GetMessageMap(), {On(WM_PAINT, &CRecordFileDlg::OnPaint)}};
    return map;
}

void CRecordFileDlg::OnPaint()
{
    CPaintDC dc(*this);
    DrawDialogFrame(dc, GetClientRect());
}
