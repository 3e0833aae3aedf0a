#pragma once

#include "platform/ui/list_box.h"
#include "playlist/collections.h"
#include "playlist/drag_geometry.h"

// The list box that shows and edits a dialog's working copy, a numbered line for each entry. A line
// is moved by dragging it with the right mouse button.
class CPlaylistBox : public CListBox {
public:
    class Owner {
    public:
        virtual std::string GetLineTitle(const CPlaylistEntry& entry) const = 0;
        // The line to be dragged has become the only selected one.
        virtual void OnDragStart() = 0;
        virtual void OnEntryMoved() = 0;
        // The Delete key.
        virtual void OnRemove() = 0;

    protected:
        virtual ~Owner() = default;
    };

    // Which line a press exactly between two lines picks up.
    enum class Boundary { UpperLine, LowerLine };

    CPlaylistBox(Owner& owner, CPlaylist& workingCopy, Boundary boundary);

    // Takes over a list box of the dialog's template, and fills it.
    void SetUp(int controlId, CWnd& dialog);
    // Shows the working copy afresh.
    void Fill();

    bool IsFull() const { return m_workingCopy.GetCount() >= kMaxPlaylistEntries; }
    bool IsAllSelected() const { return GetSelCount() == GetCount(); }
    std::vector<std::string> GetSelectedPaths() const;

    // These edit the working copy as well, and mark it modified.
    // Scrolls to the last line. False when the list became full before every path was added.
    bool AppendEntries(const std::vector<std::string>& paths);
    void RemoveSelected();
    void RemoveAll();

protected:
    const MessageMap& GetMessageMap() const override;

private:
    struct Drag {
        int index;
        int gap;
    };

    void AddLine(const CPlaylistEntry& entry);
    void MoveEntry(int from, DropTarget to);

    void OnKeyDown(const Message& message);
    void OnRButtonDown(const Message& message);
    void OnMouseMove(const Message& message);
    void OnTimer();
    void OnRButtonUp();

    DragGeometry GetGeometry() const;
    void TrackCaret(int y);
    void EndDrag();

    Owner& m_owner;
    CPlaylist& m_workingCopy;
    Boundary m_boundary;
    std::optional<Drag> m_drag;
    int m_cursorY = 0;
};

// Makes a play-selection list hold these paths, with none of them current.
void FillPlaySelection(CPlaylist& selection, const std::vector<std::string>& paths);
