/*
 * Builds lists of one-letter entries from order numbers, edits, walks or shuffles them, and
 * compares the results as short strings. An entry has a place in the list and an order number that
 * says when it plays. The current number counts in play order, and 0 stands before the first
 * entry.
 */
#include "shell/playlist.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Entries A, B, C... with the given order numbers.
CPlaylist MakeList(std::initializer_list<int> orders)
{
    CPlaylist list;
    for (const int order : orders)
        list.Append(order, std::string(1, static_cast<char>('A' + list.GetCount())));
    return list;
}

std::string Describe(const CPlaylist& list)
{
    std::string text;
    for (const CPlaylistEntry& entry : list.GetEntries())
        text += entry.path + std::to_string(entry.order);
    return text;
}

std::string Walk(CPlaylist& list, int steps)
{
    std::string paths;
    while (steps-- > 0) {
        const auto cue = list.GetNext();
        paths += cue ? cue->path : "-";
    }
    return paths;
}

TEST(Playlist, WalksThePlayOrderAndWrapsOnlyOnRepeat)
{
    CPlaylist list = MakeList({2, 3, 1});
    EXPECT_EQ(Walk(list, 7), "CAB-CAB");
    EXPECT_EQ(list.GetCurrent()->order, 3);
    EXPECT_EQ(list.GetCurrent()->position, 2);
    list.SetCurrent(0);

    list.SetRepeat(true);
    EXPECT_EQ(Walk(list, 5), "CABCA");
    // A braced list is evaluated left to right, so the steps build on each other: from A, number
    // 2, to 3, then to 0 past the end, where StepPrev stays.
    EXPECT_THAT((std::vector{list.StepNext(), list.StepNext(), list.StepPrev(), list.StepNext()}),
                ElementsAre(3, 0, 0, 1));
}

TEST(Playlist, CurrentNumberNeverRunsAwayFromTheList)
{
    CPlaylist list = MakeList({1, 2, 3});
    EXPECT_EQ(list.SetCurrent(-1), 0);
    EXPECT_EQ(list.SetCurrent(5), 3);
    // The current number stays beyond the two entries that are left, so the first step below finds
    // nothing and the second starts over at B.
    list.RemoveAt(0);
    EXPECT_FALSE(list.GetCurrent());
    EXPECT_EQ(Walk(list, 2), "-B");

    list.DeleteAll();
    list.SetRepeat(true);
    EXPECT_EQ(Walk(list, 1), "-");
    EXPECT_EQ(list.SetCurrent(1), 0);
}

TEST(Playlist, EditsKeepTheOrderNumbersAPermutation)
{
    CPlaylist list = MakeList({3, 1, 2, 4});
    list.Move(0, 2);
    EXPECT_EQ(Describe(list), "B1C2A3D4");
    list.Move(3, 0);
    list.Move(1, 3);
    EXPECT_EQ(Describe(list), "D4C2A3B1");
    // Taking out C2 closes the gap in the numbers: D4 becomes D3 and A3 becomes A2, while B1
    // stays.
    list.RemoveAt(1);
    list.Append("E");
    EXPECT_EQ(Describe(list), "D3A2B1E4");

    CPlaylist copy = MakeList({1, 2});
    copy.SetCurrent(2);
    list.SetName("Mine");
    list.CopyTo(copy);
    EXPECT_EQ(Describe(copy) + copy.GetName(), "D3A2B1E4Mine");
    EXPECT_EQ(copy.GetCurrentOrder(), 2);
}

TEST(Playlist, ShuffleFollowsTheLowBitsOfTheClock)
{
    // Seed 1 draws 41, 18467, 6334, 26500 and 19169: entries 1, 2, 4, 0 and 4 again.
    CPlaylist list = MakeList({1, 2, 3, 4, 5});
    list.SetCurrent(2);
    list.Shuffle(0x10001);
    // B, C, E and A get 1 to 4 in the order drawn. The fifth draw hits E again, so D, the only one
    // left, gets 5.
    EXPECT_EQ(Describe(list), "A4B1C2D5E3");
    EXPECT_TRUE(list.IsShuffled());
    EXPECT_EQ(list.GetCurrentOrder(), 0);

    list.SetCurrent(2);
    list.Unshuffle();
    EXPECT_EQ(Describe(list), "A1B2C3D4E5");
    EXPECT_FALSE(list.IsShuffled());
    EXPECT_EQ(list.GetCurrentOrder(), 0);

    CPlaylist empty;
    empty.Shuffle();
    EXPECT_FALSE(empty.IsShuffled());
}

} // namespace
