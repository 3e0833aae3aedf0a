#include "platform/ui/combo_box.h"

#include "platform/base/text.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QComboBox>
#include <QStylePainter>

namespace {

// A template gives the height with the list dropped down.
constexpr int kClosedHeight = 20;

// Shortens a text that does not fit in the middle, where QComboBox would cut it off.
class ComboWidget : public QComboBox {
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - 2);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

void CComboBox::OnCreate()
{
    State().rect.bottom = State().rect.top + kClosedHeight;
    auto* const widget = new ComboWidget;
    ui::AttachWidget(State(), widget);
    QObject::connect(widget, &QComboBox::currentIndexChanged, [handle = GetSafeHwnd()] {
        if (auto* combo = static_cast<CComboBox*>(FromHandle(handle)))
            combo->Notify(CBN_SELCHANGE);
    });
}

int CComboBox::AddString(const std::string& text)
{
    const int selected = GetCurSel();
    const QSignalBlocker quiet(State().widget);
    // The bytes are kept beside what is shown, since they need not be UTF-8.
    State().As<QComboBox>().addItem(ui::ToQt(text), QByteArray::fromStdString(text));
    SetCurSel(selected);
    return GetCount() - 1;
}

void CComboBox::ResetContent()
{
    const QSignalBlocker quiet(State().widget);
    State().As<QComboBox>().clear();
}

int CComboBox::GetCount() const
{
    return State().As<QComboBox>().count();
}

std::string CComboBox::GetText(int index) const
{
    return State().As<QComboBox>().itemData(index).toByteArray().toStdString();
}

int CComboBox::FindStringExact(const std::string& text) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (EqualsIgnoreCase(GetText(index), text))
            return index;
    return -1;
}

int CComboBox::GetCurSel() const
{
    return State().As<QComboBox>().currentIndex();
}

void CComboBox::SetCurSel(int index)
{
    const QSignalBlocker quiet(State().widget);
    State().As<QComboBox>().setCurrentIndex(index);
}
