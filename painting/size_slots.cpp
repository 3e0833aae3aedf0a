// The button-size slots: one table for all running players, read and changed under its lock.
// Uses are counted by process, so that those of a player that was killed can be taken back.

#include "painting/size_slots.h"

#include "painting/qvrcc.h"
#include "platform/desktop/shared_segment.h"

#include <array>
#include <mutex>

namespace {

// This limit holds for each slot: a 33rd process that asks for the same size is refused.
constexpr int kMostProcesses = 32;

// A count of 0 marks a free place, even though the token of its last process is still there.
struct Holder {
    desktop::ProcessToken process;
    int uses;
};

// Slots lie in memory shared between processes, so they must hold plain values and no pointers.
// Once no holder has a use, the slot is free and its look is a mere leftover.
struct ButtonSizeSlot {
    ButtonLook look;
    std::array<Holder, kMostProcesses> holders;

    bool IsInUse() const
    {
        return std::ranges::any_of(holders, [](Holder holder) { return holder.uses > 0; });
    }

    Holder* FindOwnHolder()
    {
        for (Holder& holder : holders)
            if (holder.uses > 0 && holder.process == desktop::ThisProcess())
                return &holder;
        return nullptr;
    }

    bool AddUse()
    {
        Holder* holder = FindOwnHolder();
        if (!holder)
            holder = std::ranges::find(holders, 0, &Holder::uses);
        // The search gives end() when all places are taken by other processes.
        if (holder == holders.end())
            return false;
        holder->process = desktop::ThisProcess();
        ++holder->uses;
        return true;
    }
};

// The table, for as long as this object holds its lock.
class SlotTable {
public:
    // The id is not checked, so it has to come from FindId. Ids from outside go through FindInUse.
    ButtonSizeSlot& operator[](int id) { return m_slots[id]; }

    ButtonSizeSlot* FindInUse(int id)
    {
        return id >= 0 && id < kSizeSlots && m_slots[id].IsInUse() ? &m_slots[id] : nullptr;
    }

    template <class Test>
    std::optional<int> FindId(Test test) const
    {
        for (int id = 0; id < kSizeSlots; ++id)
            if (test(m_slots[id]))
                return id;
        return std::nullopt;
    }

    // Run before slots are handed out, released or recoloured, so that killed players do not keep
    // them in use. GetButtonLook, which runs at each button paint, does without it.
    void ReclaimUsesOfTheDead()
    {
        for (ButtonSizeSlot& slot : m_slots)
            for (Holder& holder : slot.holders)
                if (holder.uses > 0 && !desktop::IsAlive(holder.process))
                    holder.uses = 0;
    }

private:
    using Slots = std::array<ButtonSizeSlot, kSizeSlots>;

    static desktop::SharedSegment& Segment()
    {
        // Never destroyed: a window may release its ids while the program's statics are going.
        static auto* const segment = new desktop::SharedSegment("qvrcc", sizeof(Slots));
        return *segment;
    }

    // Must stay declared before m_slots, so that the lock is held before the table is reached. It
    // is let go when the SlotTable goes out of scope.
    std::lock_guard<desktop::SharedSegment> m_lock{Segment()};
    // The shared bytes are used in place as the table, so all running players must agree on its
    // layout.
    Slots& m_slots = *static_cast<Slots*>(Segment().Data());
};

} // namespace

std::optional<ButtonLook> GetButtonLook(int id)
{
    SlotTable table;
    const ButtonSizeSlot* const slot = table.FindInUse(id);
    // Returns a copy, because another player may change the slot as soon as the lock is gone.
    return slot ? std::optional(slot->look) : std::nullopt;
}

int GETBUTTONSIZEID(Rect rect, COLORREF face, COLORREF highlight, COLORREF shadow, COLORREF frame)
{
    const Size size = rect.GetSize();
    // The rectangle only conveys a size: it must start at the origin and hold a glyph cell, so 20
    // by 13 is refused.
    if (rect.TopLeft() != Point{} || size.width < kGlyphSize.width || size.height < kGlyphSize.height)
        return kNoButtonSize;

    SlotTable table;
    table.ReclaimUsesOfTheDead();
    // Slots are shared by size alone. A caller whose size is already in use gets that slot with
    // the colours it has, and its own are ignored.
    auto id = table.FindId([&](const auto& slot) { return slot.IsInUse() && slot.look.size == size; });
    if (!id) {
        id = table.FindId([](const auto& slot) { return !slot.IsInUse(); });
        if (!id)
            return kNoButtonSize;
        table[*id].look = {size, {face, highlight, shadow, frame}};
    }
    // A fresh slot has room for a holder, so this fails only for a shared one that is full.
    return table[*id].AddUse() ? *id : kNoButtonSize;
}

// Gives back one use of the calling process, so each id obtained needs its own call. It answers
// false when the process holds no use of the slot.
bool KILLBUTTONSIZEID(int id)
{
    SlotTable table;
    table.ReclaimUsesOfTheDead();
    ButtonSizeSlot* const slot = table.FindInUse(id);
    Holder* const holder = slot ? slot->FindOwnHolder() : nullptr;
    if (holder)
        --holder->uses;
    return holder != nullptr;
}

// The caller need not hold a use. Each player sees the new colours at its next paint, when
// GetBitmaps finds that the look differs from the one it built.
bool CHANGEBUTTONCOLOR(int id, COLORREF face, COLORREF highlight, COLORREF shadow, COLORREF frame)
{
    SlotTable table;
    table.ReclaimUsesOfTheDead();
    ButtonSizeSlot* const slot = table.FindInUse(id);
    if (slot)
        slot->look.colors = {face, highlight, shadow, frame};
    return slot != nullptr;
}
