#pragma once

#include "platform/ui/window.h"

// A text, a black frame or a group box.
class CStatic : public CWnd {
public:
    void OnCreate() override;

protected:
    Reply DefWindowProc(const Message& message) override;
    void OnTextChanged() override;
};
