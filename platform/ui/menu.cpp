/*
 * Shows a list of items as a popup menu and turns the user's choice into a command for the owner.
 * TrackPopupMenu sends WM_INITMENUPOPUP before the items are read, then Choose runs a nested loop
 * until the menu closes. An id of 0 marks a separator and also means that nothing was chosen, so
 * no command can use it.
 */
#include "platform/ui/menu.h"

#include "platform/ui/input.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <stdexcept>

namespace {

// Letters typed ahead are meant for the menu, though they were queued before it was up.
void ForwardWaitingLetters(QMenu& menu)
{
    // A letter may pick an item and close the menu; the input after it then stays queued.
    while (const auto input = menu.isVisible() ? ui::TakeInput() : std::nullopt) {
        // Mouse input, digits and named keys queued before the menu are dropped.
        if (input->id != WM_KEYDOWN || input->wParam < 'A')
            continue;
        const int letter = static_cast<int>(input->wParam);
        QKeyEvent press(QEvent::KeyPress, letter, Qt::NoModifier, QChar(letter));
        QApplication::sendEvent(&menu, &press);
    }
}

} // namespace

CMenu CMenu::SystemMenu()
{
    CMenu menu;
    menu.m_items = {{SC_RESTORE, "&Restore"},
                    {SC_MOVE, "&Move"},
                    {SC_SIZE, "&Size"},
                    {SC_MINIMIZE, "Mi&nimize"},
                    {SC_MAXIMIZE, "Ma&ximize"},
                    {},
                    {SC_CLOSE, "&Close"},
                    {},
                    {SC_TASKLIST, "S&witch To..."}};
    return menu;
}

std::string CMenu::WithoutMnemonics(const std::string& text)
{
    std::string literal;
    for (const char letter : text)
        literal.append(letter == '&' ? 2 : 1, letter);
    return literal;
}

CMenu::Item& CMenu::GetItem(int id)
{
    const auto found = std::ranges::find(m_items, id, &Item::id);
    if (found == m_items.end())
        throw std::logic_error("the menu has no item " + std::to_string(id));
    return *found;
}

void CMenu::TrackPopupMenu(Point corner, CWnd& owner) const
{
    const ui::HandlerScope scope;
    owner.SendMessage(WM_INITMENUPOPUP);
    if (const int chosen = Choose(corner))
        owner.PostMessage(WM_COMMAND, chosen);
}

int CMenu::Choose(Point corner) const
{
    const ui::HandlerScope scope;
    QMenu menu;
    int chosen = 0;
    for (const Item& item : m_items) {
        QAction* const action = item.id == 0 ? menu.addSeparator() : menu.addAction(ui::ToQt(item.text));
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        QObject::connect(action, &QAction::triggered, [&chosen, id = item.id] { chosen = id; });
    }
    // popup() returns at once, so waiting letters can be handed over before the loop starts.
    menu.popup(ui::ToQt(corner));
    ForwardWaitingLetters(menu);
    ui::RunLoop([&] { return !menu.isVisible(); });
    return chosen;
}
