#pragma once

#include "platform/ui/file_dialog.h"

// "Wave Recording - File Name": where the next recording goes.
class CRecordFileDlg : public CFileDialog {
public:
    CRecordFileDlg(const std::string& initialName, const std::string& initialFolder);

protected:
    const MessageMap& GetMessageMap() const override;

private:
    void OnPaint();
};
