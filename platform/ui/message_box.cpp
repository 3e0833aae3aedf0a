/*
 * Builds and runs the modal message box, laying it out by hand from the measured text. MessageBox
 * puts a CMessageBox on the stack and runs it; the style bits fix the buttons, the icon and the
 * starting button before the window exists, and OnInitDialog turns them into controls. A button's
 * id travels back as the command's wParam and becomes the result of DoModal. IDCANCEL is
 * translated at the end, so a caller gets only an answer that the box offers.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/dialog.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStyle>

namespace {

constexpr int kMargin = 14;
constexpr int kIconSize = 32;
constexpr int kWidestText = 420;
constexpr int kButtonGap = 8;
constexpr Size kButtonSize{80, 23};
// These four bits hold one choice, not flags, so they are masked and compared as a whole; MB_OK is
// 0 and needs no test.
constexpr unsigned kButtonBits = 0x0F;
constexpr unsigned kIconBits = 0xF0;

class CMessageBox : public CDialog {
public:
    CMessageBox(CWnd* owner, const std::string& text, const std::string& caption, unsigned style)
        : CDialog({caption.c_str(), {0, 0, 1, 1}, {}}, owner), m_text(text), m_icon(style & kIconBits),
          m_startsOnSecond(style & MB_DEFBUTTON2)
    {
        if ((style & kButtonBits) == MB_YESNO)
            m_buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}};
        else if ((style & kButtonBits) == MB_OKCANCEL)
            m_buttons.push_back({IDCANCEL, "Cancel"});
    }

    // The last button is the one that changes nothing.
    int SafeAnswer() const { return m_buttons.back().first; }

private:
    // Sizes come before positions: the template is only 1x1, and centring has to see the final
    // size.
    bool OnInitDialog() override
    {
        // With an icon the text starts at 2 * 14 + 32 = 60, otherwise at 14.
        const Rect text = Rect::At({m_icon ? 2 * kMargin + kIconSize : kMargin, kMargin}, MeasureText());
        // The last button has no gap after it: two buttons take 2 * 88 - 8 = 168 pixels, so such a
        // box is at least 14 + 168 + 14 = 196 wide.
        const int row = static_cast<int>(m_buttons.size()) * (kButtonSize.width + kButtonGap) - kButtonGap;
        const int width = std::max(text.right, kMargin + row) + kMargin;
        Point at{(width - row) / 2, std::max(text.bottom, kMargin + (m_icon ? kIconSize : 0)) + kMargin};
        ResizeWindow({width, at.y + kButtonSize.height + kMargin});

        AddIcon();
        AddControl({IDC_MESSAGETEXT, ControlKind::Static, m_text.c_str(), {}, SS_NOPREFIX}, text);
        // MB_DEFBUTTON2 needs a box with two buttons; at() throws if there is only one.
        const int defaultId = m_buttons.at(m_startsOnSecond ? 1 : 0).first;
        for (const auto& [id, label] : m_buttons) {
            const unsigned style = WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : 0);
            AddControl({id, ControlKind::PushButton, label, {}, style}, Rect::At(at, kButtonSize));
            at.x += kButtonSize.width + kButtonGap;
        }
        CenterWindow();
        GetDlgItem(defaultId).SetFocus();
        return false;
    }

    // Ctrl+C copies the text, so that a user can pass on what the box said.
    bool PreTranslateMessage(const Message& message) override
    {
        // The loop offers a control's messages to its parent, and a popup's to its owner, so the
        // target may be a window other than the box.
        const CWnd* const target = FromHandle(message.window);
        const bool isOwn = target && (target == this || target->GetParent() == this);
        if (isOwn && message.id == WM_KEYDOWN && message.wParam == 'C' && (message.lParam & MK_CONTROL)) {
            QApplication::clipboard()->setText(ui::ToQt(m_text));
            return true;
        }
        return CDialog::PreTranslateMessage(message);
    }

    Size MeasureText() const
    {
        const QFontMetrics metrics = State().widget->fontMetrics();
        // Qt wraps at words only, so a longer word makes the extent wider than the limit. At 900
        // pixels, 900 / 420 + 1 = 3 lines are added.
        const QRect extent = metrics.boundingRect(0, 0, kWidestText, 0, Qt::TextWordWrap, ui::ToQt(m_text));
        // A word wider than the box, such as a long path, is broken over further lines.
        const int overflow = extent.width() > kWidestText ? extent.width() / kWidestText + 1 : 0;
        return {std::min(extent.width(), kWidestText) + 2,
                extent.height() + overflow * metrics.lineSpacing()};
    }

    void AddIcon()
    {
        if (!m_icon)
            return;
        const auto picture = m_icon == MB_ICONQUESTION      ? QStyle::SP_MessageBoxQuestion
                             : m_icon == MB_ICONEXCLAMATION ? QStyle::SP_MessageBoxWarning
                                                            : QStyle::SP_MessageBoxInformation;
        // The parent widget owns the label and deletes it.
        auto* const label = new QLabel(State().widget);
        label->setPixmap(QApplication::style()->standardIcon(picture).pixmap(kIconSize));
        label->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    }

    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map{&CDialog::GetMessageMap(),
                                    {OnCommands(IDYES, IDNO, &CMessageBox::OnAnswer)}};
        return map;
    }

    // OK and Cancel are not in this map and are left to CDialog's.
    void OnAnswer(const Message& command) { EndDialog(static_cast<int>(command.wParam)); }

    std::string m_text;
    unsigned m_icon;
    bool m_startsOnSecond;
    std::vector<std::pair<int, const char*>> m_buttons{{IDOK, "OK"}};
};

} // namespace

int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, unsigned style)
{
    CMessageBox box(owner, text, caption, style);
    const int answer = box.DoModal();
    // Leaving a Yes/No box by IDCANCEL gives IDNO, and a box with only OK gives IDOK.
    return answer == IDCANCEL ? box.SafeAnswer() : answer;
}

void MessageBeep()
{
    // Qt must be running to beep, and no window may have started it yet.
    ui::StartToolkit();
    QApplication::beep();
}
