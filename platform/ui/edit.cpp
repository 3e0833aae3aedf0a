#include "platform/ui/edit.h"

#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QLineEdit>

void CEdit::OnCreate()
{
    ui::AttachWidget(State(), new QLineEdit(ui::ToQt(State().text)));
    State().widget->setFocusPolicy(Qt::ClickFocus);
}

void CEdit::LimitText(int characters)
{
    State().As<QLineEdit>().setMaxLength(characters);
}

void CEdit::SelectAll()
{
    State().As<QLineEdit>().selectAll();
}

std::string CEdit::GetWindowText() const
{
    // Text that is not UTF-8, such as an old file name, must survive when it was not edited.
    const QString shown = State().As<QLineEdit>().text();
    return shown == ui::ToQt(State().text) ? State().text : shown.toStdString();
}

void CEdit::OnTextChanged()
{
    State().As<QLineEdit>().setText(ui::ToQt(State().text));
}

Reply CEdit::DefWindowProc(const Message& message)
{
    if (message.id == WM_KILLFOCUS)
        GetParent()->SendMessage(WM_COMMAND, GetDlgCtrlID(), EN_KILLFOCUS);
    return CWnd::DefWindowProc(message);
}
