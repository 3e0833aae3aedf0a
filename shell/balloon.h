#pragma once

#include "platform/ui/window.h"

// Names the panel's control on which the cursor rests.
class CBalloonWnd : public CWnd {
public:
    void Create(CWnd& player);
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }
    // To be shown every message that the loop takes.
    void FilterMessage(const Message& message);

private:
    enum class Status { OnControl, OnBackground, Elsewhere, Captured };

    const MessageMap& GetMessageMap() const override;
    void OnTimer();
    void OnSetText();
    void OnPaint();

    void Track(Point point, MessageId message);
    void Hover(Point point, bool tick);
    void HoverOnControl(Point point, bool tick);
    Status HitTest(Point point) const;
    const CWnd* ControlAt(Point point) const;
    void ShowFor(const CWnd& control, Point point);
    void Hide(const CWnd* current);
    void LeaveShowingMode(const CWnd* current);

    CWnd* m_player = nullptr;
    bool m_on = false;
    std::size_t m_mnemonic = std::string::npos;
    // The control whose balloon is up or has been dismissed.
    const CWnd* m_current = nullptr;
    Point m_lastPoint;
    // Balloons follow the cursor from control to control without the long wait.
    bool m_showing = false;
    int m_idleTicks = 0;
};
