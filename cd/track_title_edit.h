#pragma once

#include "platform/ui/edit.h"
#include "shell/playlist.h"

// Edits the title of one track at a time; the arrow keys go from track to track.
class CTrackTitleEdit : public CEdit {
public:
    class Owner {
    public:
        virtual void OnTitleChanged(int track) = 0;
        virtual void SelectTrackLine(int index) = 0;

    protected:
        virtual ~Owner() = default;
    };

    CTrackTitleEdit(Owner& owner, CPlaylist& titles) : m_owner(owner), m_titles(titles) {}

    // Makes the text the title of the track on show.
    void Store();
    void Show(int track);
    void StoreAndShow(int track);
    void NextTrack() { Step(1); }

private:
    const MessageMap& GetMessageMap() const override;
    Reply OnKeyDown(const Message& message);
    void OnSetFocus(const Message& message);
    void Step(int tracks);

    Owner& m_owner;
    CPlaylist& m_titles;
    int m_track = 1;
};
