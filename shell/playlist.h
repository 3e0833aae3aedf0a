#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct CPlaylistEntry {
    // The entry's place in the play order, from 1.
    int order = 0;
    // A file's full path; in the CD player, a track number or a track title.
    std::string path;

    std::string GetFileTitle() const;
    bool operator==(const CPlaylistEntry&) const = default;
};

// An entry as found by its order number.
struct PlaylistCue {
    int order = 0;
    // The entry's place in the list order, from 1.
    int position = 0;
    std::string path;
};

// The entries that a player plays. They stand in list order, which the dialogs show and which
// indexes count from 0. Their order numbers, a permutation of 1 to count, are the play order.
class CPlaylist {
public:
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const std::vector<CPlaylistEntry>& GetEntries() const { return m_entries; }
    // An index past the end names the last entry.
    int GetOrderAt(int index) const;
    const std::string& GetPathAt(int index) const { return m_entries.at(index).path; }
    std::optional<PlaylistCue> FindOrder(int order) const;

    // Editing leaves the current order number alone: the list's owner resets it.
    void Append(int order, std::string path);
    // Last in both orders.
    void Append(std::string path);
    void SetPathAt(int index, std::string path) { m_entries.at(index).path = std::move(path); }
    void RemoveAt(int index);
    void DeleteAll() { m_entries.clear(); }
    // `to` is the index that the entry has afterwards. Order numbers stay with their entries.
    void Move(int from, int to);
    // Copies everything but the current order number.
    void CopyTo(CPlaylist& destination) const;

    // The current order number is 0 before the first entry and after the last.
    int GetCurrentOrder() const { return m_current; }
    // Returns what was stored: the number clamped to 0..count.
    int SetCurrent(int order);
    std::optional<PlaylistCue> GetCurrent() const { return FindOrder(m_current); }
    // Wraps round on repeat; otherwise gives nothing at the end of the list.
    std::optional<PlaylistCue> GetNext();
    // These two never wrap, and return the new current order number.
    int StepNext();
    int StepPrev();

    // Shuffle and Unshuffle start the play order afresh; Renumber keeps the current number.
    void Shuffle(std::time_t now = std::time(nullptr));
    void Unshuffle();
    void Renumber();
    bool IsShuffled() const { return m_shuffled; }

    // Empty for a list that is no collection.
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The CD player's disc id. The file players find a collection by its name.
    std::int32_t GetCollectionIndex() const { return m_collectionIndex; }
    void SetCollectionIndex(std::int32_t index) { m_collectionIndex = index; }
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    // Whether the list differs from its stored collection.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Once a newer version of the list's collection has been saved, the entries that the list held
    // then are superseded: they still play, but must not be written back over that version.
    std::optional<int> GetSupersededCount() const { return m_supersededCount; }
    void SetSuperseded(bool superseded);

private:
    std::vector<CPlaylistEntry> m_entries;
    int m_current = 0;
    std::string m_name;
    std::int32_t m_collectionIndex = 0;
    bool m_shuffled = false;
    bool m_repeat = false;
    bool m_modified = false;
    std::optional<int> m_supersededCount;
};
