#pragma once

#include "platform/base/geometry.h"

#include <string>
#include <vector>

class CWnd;

class CMenu {
public:
    struct Item {
        // 0 is a separator.
        int id = 0;
        std::string text;
        bool enabled = true;
        bool checked = false;
    };

    // Restore, Move, Size, Minimize, Maximize, a separator, Close, a separator, Switch To.
    static CMenu SystemMenu();
    // The item text that shows `text` as it is, "&" included.
    static std::string WithoutMnemonics(const std::string& text);

    void AppendMenu(Item item) { m_items.push_back(std::move(item)); }
    void InsertMenu(int position, Item item) { m_items.insert(m_items.begin() + position, std::move(item)); }
    // The item must exist.
    Item& GetItem(int id);

    // Sends the owner WM_INITMENUPOPUP, shows the menu until it closes, and posts the choice as WM_COMMAND.
    void TrackPopupMenu(Point corner, CWnd& owner) const;
    // Only shows it; the chosen id, or 0.
    int Choose(Point corner) const;

private:
    std::vector<Item> m_items;
};
