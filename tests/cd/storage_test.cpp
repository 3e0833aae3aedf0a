/*
 * Checks what the player keeps in its settings files: the device entries in system.ini, and the
 * titles and playlists in qvcd.ini. The tests write a section as text or through the code under
 * test, then compare what is read back. Join flattens a list to one string so that it can be
 * compared at a glance.
 */
#include "cd/cd_audio_device.h"
#include "cd/disc_database.h"
#include "cd/resource.h"
#include "cd/track_lists.h"
#include "tests/cd/fake_drive.h"
#include "tests/rig/sandbox.h"

#include <gtest/gtest.h>

namespace {

// Fills in the error report so that the class can be constructed, which is all the test needs.
struct SilentDevice : CCdAudioDevice {
    void ReportError(MciError) override {}
};

std::string Join(const CPlaylist& list)
{
    std::string texts;
    for (const CPlaylistEntry& entry : list.GetEntries())
        texts += entry.path + ";";
    return texts;
}

TEST(CdAudioDevice, NamesADeviceForEachOfUpToFourDrives)
{
    // The first entry gives the driver's name, without what follows it ("other.drv 7" becomes
    // "other.drv"), and further drives get that name with two spaces and a number. A name without
    // a dot, or a fifth drive, leaves the entries as they were.
    const struct {
        int drives;
        const char* before;
        const char* after;
    } cases[] = {
        {0, "", "-|-|-|-|"},
        {1, "cdaudio=other.drv 7", "other.drv|-|-|-|"},
        {2, "", "mcicda.drv|mcicda.drv  1|-|-|"},
        {2, "cdaudio=nodot", "nodot|-|-|-|"},
        {3, "cdaudio=a.drv\ncdaudio3=kept", "a.drv|a.drv  1|a.drv  2|kept|"},
        {4, "cdaudio=a.d", "a.d|a.d  1|a.d  2|a.d  3|"},
        {5, "cdaudio=a.drv 7", "a.drv 7|-|-|-|"},
    };
    const auto file = rig::SettingsFile("system.ini");
    for (const auto& [count, before, after] : cases) {
        const rig::FakeDrives drives(count);
        rig::WriteFile(file, rig::ReadFile(file) + "[mci]\n" + before + "\n");
        const SilentDevice device;
        std::string entries;
        for (const char* key : {"cdaudio", "cdaudio1", "cdaudio2", "cdaudio3"})
            entries += CProfile("system.ini").GetString("mci", key, "-") + "|";
        EXPECT_EQ(entries, after) << count;
    }
}

class DiscDatabase : public testing::Test {
protected:
    DiscDatabase() { AddCdStrings(); }

    CProfile m_profile{"qvcd.ini"};
    CPlaylist m_titles;
    CPlaylist m_playlist;
};

TEST_F(DiscDatabase, ReadsWhatIsUsableOfASection)
{
    // A missing playlist means all tracks, an empty one means none. Numbers outside 1 to 3 and
    // items that are no number are dropped, while a repeated 2 stays. When one title is missing,
    // as title 2 in the last case, the other titles and the playlist are given up too, but not the
    // disc's title.
    const struct {
        const char* section;
        const char* discTitle;
        const char* titles;
        const char* playlist;
    } cases[] = {
        {"", "No Title", "Track 01;Track 02;Track 03;", "1;2;3;"},
        {"Title=Disc\n1=a\n2=b\n3=c\nPlaylist= 3 , 1,,2", "Disc", "a;b;c;", "3;1;2;"},
        {"Title=\n1=a\n2=b\n3=c\nPlaylist=", "No Title", "a;b;c;", ""},
        {"1=a\n2=b\n3=c\n4=d\nPlaylist=4,0,-1,x,2,99999999999,2", "No Title", "a;b;c;", "2;2;"},
        {"Title=Disc\n1=a\n3=c\nPlaylist=3,", "Disc", "Track 01;Track 02;Track 03;", "1;2;3;"},
    };
    for (const auto& [section, discTitle, titles, playlist] : cases) {
        rig::WriteFile(rig::SettingsFile("qvcd.ini"), std::string("[794357]\n") + section + "\n");
        ReadDiscDatabase(m_profile, 794357, 3, m_titles, m_playlist);
        EXPECT_EQ(m_titles.GetName(), discTitle) << section;
        EXPECT_EQ(Join(m_titles), titles) << section;
        EXPECT_EQ(Join(m_playlist), playlist) << section;
    }
}

TEST_F(DiscDatabase, KeepsLongTitlesAndAFullPlaylistInListOrder)
{
    ReadDiscDatabase(m_profile, 5, 99, m_titles, m_playlist);
    m_titles.SetName(std::string(400, 'D'));
    m_titles.SetPathAt(98, std::string(400, 'T'));
    // Track 1 goes to the end, giving 2 to 99 and then 1. The shuffle must not show in what is
    // written, so the stored list still ends with 98,99,1.
    m_playlist.Move(0, 98);
    m_playlist.Shuffle();
    ASSERT_TRUE(WriteDiscDatabase(m_profile, m_titles, m_playlist));
    EXPECT_TRUE(m_profile.GetString("5", "Playlist").ends_with(",98,99,1,"));

    CPlaylist titles;
    CPlaylist playlist;
    ReadDiscDatabase(m_profile, 5, 99, titles, playlist);
    EXPECT_EQ(titles.GetName(), m_titles.GetName());
    EXPECT_EQ(Join(titles), Join(m_titles));
    EXPECT_EQ(Join(playlist), Join(m_playlist));
}

} // namespace
