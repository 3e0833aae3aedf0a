// CListBox on the toolkit's list widget: single or extended selection, tab stops, the gap mark
// that a drag draws between lines, and lines of one fixed height, so that the drag's geometry can
// be computed from the top index alone. Changes made by the program notify nobody; a user's
// changes reach the dialog as notices through the window layer.

#include "platform/ui/list_box.h"

#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

constexpr int kLineHeight = 15;
constexpr int kTextMargin = 2;

// Draws a line in up to two columns, parted by its first tab, and shortens what does not fit.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // In pixels; at 0, paint does not split the line.
    int tabStop = 0;

private:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The width does not matter: paint fits the text to the room there is, and the list has no
        // horizontal scroll bar.
        return {1, kLineHeight};
    }

    // A line that had to be shortened is shown whole under the resting cursor.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QString text = index.data().toString().section('\t', -1);
        if (option.fontMetrics.horizontalAdvance(text) <= option.rect.width() - kTextMargin - tabStop)
            return false;
        // The tip is rich text, so the line is escaped to show its < and & as they are, and <nobr>
        // keeps it from wrapping.
        QToolTip::showText(event->globalPos(), "<nobr>" + text.toHtmlEscaped() + "</nobr>", view->viewport(),
                           option.rect);
        return true;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect room = option.rect.adjusted(kTextMargin, 0, 0, 0);
        QString text = index.data().toString();
        if (const auto tab = text.indexOf('\t'); tab >= 0 && tabStop > 0) {
            painter->drawText(room, Qt::AlignVCenter, text.left(tab));
            text.remove(0, tab + 1);
            room.setLeft(room.left() + tabStop);
        }
        // Cutting in the middle keeps both the start and the end of the text in view.
        painter->drawText(room, Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(text, Qt::ElideMiddle, room.width()));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(painter->pen().color(), 0, Qt::DotLine));
            // drawRect with a thin pen reaches one pixel past the width and height, so the frame
            // is made smaller to stay off the next line.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

class ListWidget : public QListWidget {
public:
    ListWidget()
    {
        setItemDelegate(&delegate);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Makes the scroll bar count in lines, which GetTopIndex and ScrollToLine rely on.
        setVerticalScrollMode(ScrollPerItem);
    }

    void Insert(int index, const std::string& text)
    {
        // The bytes are kept beside what is shown, since a file name need not be UTF-8.
        auto* const line = new QListWidgetItem(ui::ToQt(text));
        line->setData(Qt::UserRole, QByteArray::fromStdString(text));
        insertItem(index, line);
    }

    void ScrollToLine(int top, int last)
    {
        // The range is not yet known while the dialog is being set up.
        executeDelayedItemsLayout();
        // setValue clamps to the range, so the range has to be set first.
        verticalScrollBar()->setRange(0, last);
        verticalScrollBar()->setValue(top);
    }

    LineDelegate delegate;
    // In pixels from the top of the viewport; empty when no mark is shown.
    std::optional<int> gapMark;

private:
    // Qt selects nothing when the key leaves the caret where it is, as Home does in a fresh list.
    void keyPressEvent(QKeyEvent* event) override
    {
        QListWidget::keyPressEvent(event);
        // Qt's key codes from Home to PageDown are consecutive and take in End and the arrows.
        const bool moves = event->key() >= Qt::Key_Home && event->key() <= Qt::Key_PageDown;
        if (moves && currentItem() && !selectionModel()->hasSelection())
            currentItem()->setSelected(true);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QListWidget::paintEvent(event);
        if (!gapMark)
            return;
        QPainter painter(viewport());
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // XOR with white inverts what is below, so the mark shows on plain and selected lines
        // alike. A mark under the last full line, at y 90 in a viewport 90 high, is drawn at 89 to
        // stay visible.
        painter.fillRect(0, std::min(*gapMark, viewport()->height() - 1), viewport()->width(), 1, Qt::white);
    }
};

ListWidget& WidgetOf(const CListBox& box)
{
    return box.State().As<ListWidget>();
}

// For the program's own changes, which notify nobody.
class Quietly {
public:
    // The signals stay blocked as long as this object lives: for a temporary to the end of the
    // statement, for a named one to the end of its scope. m_widget has to be declared before
    // m_blocker, which is built from it.
    explicit Quietly(const CListBox& box) : m_widget(WidgetOf(box)), m_blocker(m_widget) {}
    ListWidget* operator->() const { return &m_widget; }

private:
    ListWidget& m_widget;
    QSignalBlocker m_blocker;
};

} // namespace

void CListBox::OnCreate()
{
    auto* const widget = new ListWidget;
    widget->setSelectionMode(HasStyle(LBS_EXTENDEDSEL) ? QListWidget::ExtendedSelection
                                                       : QListWidget::SingleSelection);
    widget->setVerticalScrollBarPolicy(HasStyle(LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAsNeeded);
    WindowState& state = State();
    state.border = widget->frameWidth();
    // Cuts the box to whole lines: with a height of 100 and a border of 1, 98 % 15 = 8 goes,
    // leaving 92 with room for 6 lines. It must come before AttachWidget, which gives this rect to
    // the widget.
    state.rect.bottom -= (state.rect.Height() - 2 * state.border) % kLineHeight;
    ui::AttachWidget(state, widget, widget->viewport());

    // Holds the handle, not `this`, and looks the box up when a signal comes. A press that also
    // changes the selection raises both signals, so LBN_SELCHANGE then comes twice.
    const auto notify = [handle = GetSafeHwnd()] {
        if (auto* box = static_cast<CListBox*>(FromHandle(handle)))
            box->Notify(LBN_SELCHANGE);
    };
    QObject::connect(widget, &QListWidget::itemSelectionChanged, notify);
    // A click on the line that is selected already counts too.
    QObject::connect(widget, &QListWidget::itemPressed, notify);
}

Reply CListBox::DefWindowProc(const Message& message)
{
    switch (message.id) {
    case WM_KILLFOCUS:
        return GetParent()->SendMessage(WM_COMMAND, GetDlgCtrlID(), LBN_KILLFOCUS);
    case WM_LBUTTONDBLCLK:
        // A double click below the last line is not reported. In an empty list the index is -1 and
        // the bottom is 0, so no point inside counts.
        if (GetItemRect(GetCount() - 1).bottom > message.point.y)
            Notify(LBN_DBLCLK);
        return {};
    // Nothing here sets passToWidget, so the widget does not get the right button and the
    // selection stays as it is. Moves with that button held are kept back below for the same
    // reason.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return {};
    case WM_MOUSEMOVE:
        if (message.wParam & MK_RBUTTON)
            return {};
    }
    return CWnd::DefWindowProc(message);
}

int CListBox::AddString(const std::string& text)
{
    InsertString(GetCount(), text);
    return GetCount() - 1;
}

void CListBox::InsertString(int index, const std::string& text)
{
    Quietly(*this)->Insert(index, text);
}

void CListBox::DeleteString(int index)
{
    // takeItem hands the line over to the caller, who must delete it; for an index out of range it
    // returns null, which delete ignores.
    delete Quietly(*this)->takeItem(index);
}

void CListBox::ResetContent()
{
    Quietly(*this)->clear();
    SetTopIndex(0);
}

void CListBox::SetStrings(const std::vector<std::string>& lines)
{
    ResetContent();
    for (const std::string& line : lines)
        AddString(line);
}

int CListBox::GetCount() const
{
    return WidgetOf(*this).count();
}

std::string CListBox::GetText(int index) const
{
    // Gives back the bytes stored by Insert, not the shown text, from which a name that is not
    // UTF-8 could not be restored. An index out of range gives an empty string.
    const QListWidgetItem* const line = WidgetOf(*this).item(index);
    return line ? line->data(Qt::UserRole).toByteArray().toStdString() : "";
}

int CListBox::GetCurSel() const
{
    const std::vector<int> selected = GetSelItems();
    return selected.empty() ? -1 : selected.front();
}

void CListBox::SetCurSel(int index)
{
    // Cleared first, so that an index without a line, such as -1, leaves nothing selected.
    SelectAll(false);
    Quietly(*this)->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void CListBox::SetSel(int index, bool selected)
{
    const Quietly widget(*this);
    if (QListWidgetItem* line = widget->item(index))
        line->setSelected(selected);
}

void CListBox::SelectAll(bool selected)
{
    const Quietly widget(*this);
    selected ? widget->selectAll() : widget->clearSelection();
}

std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : WidgetOf(*this).selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection model lists rows in no promised order. GetCurSel counts on the sorting to get
    // the topmost selected line.
    std::ranges::sort(rows);
    return rows;
}

int CListBox::GetCaretIndex() const
{
    // Without a current line Qt says -1, which becomes 0 here, even in an empty list.
    return std::max(0, WidgetOf(*this).currentRow());
}

int CListBox::GetTopIndex() const
{
    return WidgetOf(*this).verticalScrollBar()->value();
}

void CListBox::SetTopIndex(int index)
{
    // The last top index is the one that fills the box: 20 lines with room for 6 give 14. With
    // fewer lines than fit, it is 0.
    WidgetOf(*this).ScrollToLine(index, std::max(0, GetCount() - GetClientRect().bottom / kLineHeight));
}

int CListBox::GetItemHeight() const
{
    return kLineHeight;
}

Rect CListBox::GetItemRect(int index) const
{
    return Rect::At({0, (index - GetTopIndex()) * kLineHeight}, {GetClientRect().right, kLineHeight});
}

void CListBox::SetTabStop(int dialogUnits)
{
    WidgetOf(*this).delegate.tabStop = DialogUnits::Across(dialogUnits);
}

void CListBox::SetGapMark(std::optional<int> y)
{
    WidgetOf(*this).gapMark = y;
    WidgetOf(*this).viewport()->update();
}

Rect CListBox::GetClientRect() const
{
    const Size inside = State().rect.Inflated(-State().border, -State().border).GetSize();
    // Worked out from the line count, so it does not depend on the toolkit having laid the list
    // out yet. With 90 pixels inside, 6 lines need no bar and 7 do. The widget is tested first,
    // because GetCount needs it.
    const bool scrolls =
        State().widget && (HasStyle(LBS_DISABLENOSCROLL) || GetCount() * kLineHeight > inside.height);
    const int bar = scrolls ? WidgetOf(*this).verticalScrollBar()->sizeHint().width() : 0;
    return {0, 0, inside.width - bar, inside.height};
}
