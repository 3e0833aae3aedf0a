#pragma once

#include "platform/ui/dialog.h"

// Asks for the name to save a collection under.
class CNewCollectionDlg : public CDialog {
public:
    CNewCollectionDlg();

    // After IDOK.
    const std::string& GetName() const { return m_name; }

private:
    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnPaint();

    std::string m_name;
};
