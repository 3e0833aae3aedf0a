/*
 * Stores playlists as sections of an ini file, with paths under the keys 1, 2 and so on, and
 * checks what comes back. AddCollection also enters the name in the list of collections, while
 * SaveCollection writes just the section. Load reads a collection through the playlist's play
 * order, and the raw file is consulted where hand-written text or removed sections matter.
 */
#include "playlist/collections.h"

#include "tests/rig/sandbox.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Paths = std::vector<std::string>;

class Collections : public testing::Test {
protected:
    static CPlaylist ListOf(const Paths& paths)
    {
        CPlaylist list;
        for (const std::string& path : paths)
            list.Append(path);
        return list;
    }

    Paths Load(const std::string& name) const
    {
        // The list starts with an entry so that a load which appended instead of replacing would
        // show.
        CPlaylist list = ListOf({"/left over"});
        LoadCollection(profile, name, list);
        EXPECT_EQ(list.GetName(), name);
        Paths paths;
        while (const auto cue = list.GetNext())
            paths.push_back(cue->path);
        return paths;
    }

    const std::filesystem::path file = rig::SettingsFile("player.ini");
    CProfile profile{"player.ini"};
};

TEST_F(Collections, ComeBackWholeInListOrderUpToTheLimit)
{
    const std::string longName(300, 'n');
    Paths paths{"/" + std::string(1000, 'p') + ".wav", "/a=b; [c] .wav ", "/Größe.wav"};
    while (paths.size() < 120)
        paths.push_back("/" + std::to_string(paths.size()));
    CPlaylist list = ListOf(paths);
    list.Shuffle();
    ASSERT_TRUE(AddCollection(profile, longName, list));
    ASSERT_TRUE(SaveCollection(profile, "", ListOf({"/unnamed"})));

    EXPECT_THAT(ListCollections(profile), ElementsAre(longName));
    // Keys count from 1, so the last of the 120 paths, "/119", is under "120". Saving writes them
    // all in list order despite the shuffle; the limit of 99 applies on loading.
    EXPECT_EQ(profile.GetString(longName, "120"), paths.back());
    paths.resize(99);
    EXPECT_EQ(Load(longName), paths);
    // Written back as it came, the list leaves none of the keys that were never read.
    CPlaylist loaded;
    LoadCollection(profile, longName, loaded);
    ASSERT_TRUE(SaveCollection(profile, longName, loaded));
    EXPECT_EQ(profile.Find(longName, "99"), paths.back());
    EXPECT_EQ(profile.Find(longName, "100"), std::nullopt);
    EXPECT_EQ(profile.Find(longName, "120"), std::nullopt);
    EXPECT_THAT(Load(""), ElementsAre("/unnamed"));
    EXPECT_EQ(profile.GetString("D E F A U L T P L A Y L I S T", "1"), "/unnamed");
    EXPECT_THAT(Load("missing"), ElementsAre());
}

TEST_F(Collections, SavingLeavesNoOldEntryAndKeepsWhatWasEditedByHand)
{
    rig::WriteFile(file, "; mine\r\n[Mix]\r\n1=/a\r\n; the best\r\n2=/b\r\n4=/stray\r\n[Other]\r\nx=y\r\n");
    EXPECT_THAT(Load("mix"), ElementsAre("/a", "/b"));
    // Loading stops at the first missing number, so 4=/stray is out of reach until three entries
    // fill the gap at 3. Had the save left that key, the first round would load four paths.
    for (const Paths& paths : {Paths{"/1", "/2", "/3"}, Paths{"/only"}, Paths{}}) {
        ASSERT_TRUE(SaveCollection(profile, "MIX", ListOf(paths)));
        EXPECT_EQ(Load("Mix"), paths);
    }
    for (const char* kept : {"; mine", "; the best", "[Other]", "x=y"})
        EXPECT_THAT(rig::ReadFile(file), HasSubstr(kept));
}

TEST_F(Collections, DeleteUnlistsOnlyTheNamedOne)
{
    for (const char* name : {"A", "B", "C", "b"})
        ASSERT_TRUE(AddCollection(profile, name, ListOf({"/x"})));
    // Saved but not added, this name is not in the list, so deleting it has to remove the section
    // and leave the listed names alone.
    ASSERT_TRUE(SaveCollection(profile, "No Title", ListOf({"/x"})));

    ASSERT_TRUE(DeleteCollection(profile, "No Title"));
    EXPECT_THAT(ListCollections(profile), ElementsAre("A", "B", "C"));
    ASSERT_TRUE(DeleteCollection(profile, "b"));
    EXPECT_THAT(ListCollections(profile), ElementsAre("A", "C"));
    EXPECT_THAT(rig::ReadFile(file), AllOf(Not(HasSubstr("[B]")), Not(HasSubstr("[No Title]"))));
}

TEST_F(Collections, ASupersededListAddsOnlyItsLaterEntries)
{
    CPlaylist playing = ListOf({"/old 1", "/old 2"});
    ASSERT_TRUE(SaveCollection(profile, "Mix", ListOf({"/saved"})));
    // Entries present at this point count as replaced by the stored list; a save appends those
    // added later and does not bring back the old ones.
    playing.SetSuperseded(true);
    playing.Append("/recorded later");
    ASSERT_TRUE(SaveCollection(profile, "Mix", playing));
    EXPECT_THAT(Load("Mix"), ElementsAre("/saved", "/recorded later"));
}

TEST_F(Collections, NamesThatNoSectionCanHaveAreRefused)
{
    // Blanks are trimmed and case is ignored before the check, so " COLLECTION LIST " is refused
    // as a taken name. "Settings" below passes because it is not the same word as "setting".
    for (const char* name : {"", " \t ", "a]b", "a\nb", "setting", " COLLECTION LIST "})
        EXPECT_EQ(MakeCollectionName(name), std::nullopt) << name;
    for (const std::string name : {"My mix", "[open", "; semi", "a=b", "\"quoted\"", "Settings"}) {
        EXPECT_EQ(MakeCollectionName("  " + name + " "), name);
        ASSERT_TRUE(AddCollection(profile, name, ListOf({"/" + name})));
        // The name comes from the stored list, so it has to survive both there and as a section
        // header.
        EXPECT_THAT(Load(ListCollections(profile).back()), ElementsAre("/" + name));
    }
}

} // namespace
