/*
 * Shows the static controls: text and group boxes through a Qt widget, black frames by drawing on
 * WM_PAINT. TextWidget reads the window's state at each paint, so a changed text needs only a
 * repaint.
 */
#include "platform/ui/static.h"

#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QGroupBox>
#include <QPainter>

namespace {

// Templates leave a line of text a little less room than its descenders need.
constexpr int kDescenderRoom = 2;

class TextWidget : public QWidget {
public:
    explicit TextWidget(const WindowState& state) : m_state(state) {}

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QString text = ui::ToQt(m_state.text);
        // A path stays on one line and loses its middle. SS_NOPREFIX shows "&" as it is and breaks
        // even inside a word, which the message box counts on when it measures; other text takes
        // "&" as a mnemonic.
        if (m_state.style & SS_PATHELLIPSIS) {
            painter.drawText(rect(), Qt::TextSingleLine,
                             fontMetrics().elidedText(text, Qt::ElideMiddle, width()));
        } else if (m_state.style & SS_NOPREFIX) {
            QTextOption wrap;
            wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.drawText(rect(), text, wrap);
        } else {
            painter.drawText(rect(), Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        }
    }

    // Stays valid because the state deletes its widget in its own destructor, and subclassing
    // moves the state without copying it.
    const WindowState& m_state;
};

} // namespace

void CStatic::OnCreate()
{
    if (GetKind() == ControlKind::BlackFrame)
        return;
    const bool group = GetKind() == ControlKind::GroupBox;
    QWidget* const widget =
        group ? static_cast<QWidget*>(new QGroupBox(ui::ToQt(State().text))) : new TextWidget(State());
    ui::AttachWidget(State(), widget);
    // Clicks go through to what lies beneath.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!group)
        widget->resize(widget->width(), widget->height() + kDescenderRoom);
}

void CStatic::OnTextChanged()
{
    if (State().widget)
        State().widget->update();
}

Reply CStatic::DefWindowProc(const Message& message)
{
    if (message.id == WM_PAINT)
        CPaintDC(*this).FrameRect(GetClientRect(), kBlack);
    return CWnd::DefWindowProc(message);
}
