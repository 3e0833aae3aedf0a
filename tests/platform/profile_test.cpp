/*
 * Runs CProfile against real ini files in the sandbox and checks both the values it returns and
 * the exact bytes it leaves behind. Tests seed the file with raw text or through CProfile and read
 * it back either way, so File() and the profile name have to mean the same file. Work that is
 * killed midway, competes for the file or needs fewer rights goes into a Child, and the parent
 * judges the outcome.
 */
#include "platform/profile/profile.h"
#include "platform/profile/profile_file.h"
#include "tests/rig/child.h"
#include "tests/rig/sandbox.h"

#include <gmock/gmock.h>

namespace fs = std::filesystem;
using rig::Child;
using testing::HasSubstr;

namespace {

fs::path File()
{
    return rig::SettingsFile("test.ini");
}

// Permissions mean nothing to root.
void AsOrdinaryUser(const std::function<void()>& work)
{
    constexpr uid_t kNobody = 65534;
    // Root that has given up its identity with setuid cannot take it back, so the change is
    // confined to a child and later tests keep their rights.
    Child child([&] {
        if (geteuid() == 0) {
            // The files change hands while the child is still root; without owning them, the work
            // could not change their permissions later.
            ASSERT_EQ(chown(rig::Sandbox().c_str(), kNobody, kNobody), 0);
            for (const auto& entry : fs::recursive_directory_iterator(rig::Sandbox()))
                ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(setuid(kNobody), 0);
        }
        work();
    });
    EXPECT_TRUE(child.Succeeds());
}

} // namespace

TEST(Profile, ReadsWhatAPersonWrote)
{
    rig::WriteFile(File(),
                   "\xEF\xBB\xBF[ Setting ]\r\n;Hidden=1\r\n  Name = a=b; c \r\nname=second\r\nEmpty=\r\n"
                   "Mixer=\"/opt/a b\" \"x\"\r\nWidth=-12px\r\nHuge=99999999999\r\nno key\r\nLast=z");
    const CProfile profile("test.ini");
    // Of two keys that differ in case, the first wins. The line splits at its first equals sign
    // and loses the outer blanks, while the semicolon stays part of the value.
    EXPECT_EQ(profile.Find("SETTING", "nAME"), "a=b; c");
    EXPECT_EQ(profile.GetString("Setting", "Empty", "fallback"), "");
    EXPECT_EQ(profile.Find("Setting", ";Hidden"), std::nullopt);
    EXPECT_EQ(profile.Find("Other", "Name"), std::nullopt);
    EXPECT_EQ(profile.Find("Setting", "Mixer"), "\"/opt/a b\" \"x\"");
    // A leading number counts and the rest is dropped, so -12px gives -12. Text without digits
    // gives 0, an absent key the default 7, and a number that is too large stops at INT_MAX.
    for (const auto& [key, number] :
         {std::pair{"Width", -12}, {"Last", 0}, {"Missing", 7}, {"Huge", INT_MAX}})
        EXPECT_EQ(profile.GetInt("Setting", key, 7), number) << key;

    rig::WriteFile(File(), "[Setting]\nName=1\n");
    EXPECT_EQ(profile.Find("Setting", "Name"), "1");
    // This text is as long as the previous one, so a changed size cannot be what tells the open
    // profile to read again.
    rig::WriteFile(File(), "[Setting]\nName=2\n");
    EXPECT_EQ(profile.Find("Setting", "Name"), "2");
}

TEST(Profile, AWriteLeavesTheRestAsItWas)
{
    rig::WriteFile(
        File(), "; top\r\n[A]\r\nOne=1\r\n; why\r\nGone=1\r\ngone=2\r\n\r\n[B]\r\nx=1\r\n[C]\r\nodd line\r\n"
                "\"open=1\r\n");
    CProfile profile("test.ini");
    // An existing key keeps its spelling in the file, DeleteKey takes both Gone and gone, and a
    // new key goes in ahead of the blank line that ends its section.
    EXPECT_TRUE(profile.WriteInt("a", "ONE", 11) && profile.DeleteKey("A", "Gone") &&
                profile.WriteString("A", "Two", "") && profile.DeleteSection("b") &&
                profile.WriteInt("D", "k", 4) && profile.WriteString("C", "\"open", "a\"b"));
    EXPECT_EQ(rig::ReadFile(File()), "; top\r\n[A]\r\nOne=11\r\n; why\r\nTwo=\r\n\r\n[C]\r\nodd line\r\n"
                                     "\"\\\"open\"=a\"b\r\n\r\n[D]\r\nk=4\r\n");
    EXPECT_EQ(profile.Find("C", "\"open"), "a\"b");
}

TEST(Profile, AnyTextReadsBackAsSectionKeyAndValue)
{
    const std::string texts[] = {"",        " lead", "trail\t", "\"quoted\"", "\"",  "a\n[b]\r\nc=d",
                                 "a\\nb\\", " \\",   ";x",      "[x] y",      "a=b", "Björk"};
    for (const std::string& text : texts)
        ASSERT_TRUE(CProfile("test.ini").WriteString(text, text, text));
    for (const std::string& text : texts)
        EXPECT_EQ(CProfile("test.ini").Find(text, text), text);
}

TEST(Profile, ABatchIsOneReplacementThatOtherObjectsJoin)
{
    CProfile profile("test.ini");
    CProfile::Batch batch(profile);
    profile.WriteInt("A", "one", 1);
    CProfile("test.ini").WriteInt("A", "two", 2);
    EXPECT_TRUE(CProfile("other.ini").WriteInt("A", "three", 3));
    EXPECT_EQ(profile.GetInt("A", "two", 0), 2);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(rig::ReadFile(File()), "[A]\none=1\ntwo=2\n");
}

TEST(Profile, ConcurrentWritersLoseNoKey)
{
    constexpr int kKeys = 30;
    const auto write = [](const std::string& writer) {
        CProfile profile("test.ini");
        for (int i = 0; i < kKeys; ++i)
            EXPECT_TRUE(profile.WriteInt("Keys", writer + std::to_string(i), i));
    };
    // Both writers run at once and a write replaces the whole file. Without a lock from reading to
    // replacing, one would put back a copy that lacks the other's newest key.
    Child a([&] { write("a"); }), b([&] { write("b"); });
    ASSERT_TRUE(a.Succeeds() && b.Succeeds());
    for (int i = 0; i < kKeys; ++i) {
        for (const std::string writer : {"a", "b"})
            EXPECT_EQ(CProfile("test.ini").GetInt("Keys", writer + std::to_string(i), -1), i);
    }
}

TEST(Profile, AKilledWriterLeavesAWholeFileAndNoLock)
{
    const std::string padding(100'000, 'x');
    for (int round = 0; round < 8; ++round) {
        Child writer([&] {
            CProfile profile("test.ini");
            for (int number = 0;; ++number) {
                // Commit is not called here; the wait for the round number below relies on the
                // batch being written when it goes out of scope.
                const CProfile::Batch batch(profile);
                profile.WriteInt("A", "first", number);
                profile.WriteString("A", "padding", padding);
                profile.WriteInt("A", "last", number);
                profile.WriteInt("A", "round", round);
            }
        });
        const CProfile profile("test.ini");
        // The file outlives the rounds, so its round number shows that this writer got past the
        // lock of the one killed before it.
        ASSERT_TRUE(rig::WaitUntil([&] { return profile.GetInt("A", "round", -1) == round; }));
        writer.Kill();
        // The defaults differ so that a file with neither key fails instead of comparing equal.
        EXPECT_EQ(profile.GetInt("A", "first", -1), profile.GetInt("A", "last", -2));
        EXPECT_TRUE(profile.Find("A", "padding") == padding);
    }
}

TEST(Profile, TheFolderWhenFirstUsedKeepsNoDraftThatNoWriterHolds)
{
    const auto at = [](const char* name) { return rig::SettingsFile(name).string(); };
    rig::WriteFile(at("test.ini"), "[A]\nk=1\n");
    rig::WriteFile(at("linked.ini"), "[A]\n");
    fs::create_symlink("linked.ini", at("alias.ini"));
    const char* drafts[] = {".test.ini.new", ".gone.ini.new", ".held.ini.new", ".linked.ini.new",
                            ".notes.new"};
    for (const char* draft : drafts)
        rig::WriteFile(at(draft), "[A]\nk=");
    const ini::WriteLock writer(at("held.ini")), writerByLink(at("alias.ini"));

    // A plain read is enough to clear the folder. The lock taken through alias.ini protects the
    // draft named after the link's target, linked.ini.
    EXPECT_EQ(CProfile("test.ini").GetInt("A", "k", 0), 1);
    for (const char* draft : drafts)
        EXPECT_EQ(fs::exists(at(draft)), draft != drafts[0] && draft != drafts[1]) << draft;
}

TEST(Profile, ALinkAndItsPermissionsSurvive)
{
    CProfile profile("test.ini");
    const std::string target = rig::WriteFile("dotfiles/real.ini", "[A]\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    // Replacing the file at the link's own path would turn the link into a plain file, so the
    // write has to land on the target.
    fs::create_symlink("../../dotfiles/real.ini", File());
    EXPECT_TRUE(profile.WriteInt("A", "k", 1));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(rig::ReadFile(target), "[A]\nk=1\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Profile, WhatCannotBeReadOrReplacedIsLeftAlone)
{
    rig::WriteFile(File(), "[A]\nk=1\n");
    AsOrdinaryUser([] {
        CProfile profile("test.ini");
        fs::permissions(File(), fs::perms::owner_write);
        EXPECT_FALSE(profile.WriteInt("A", "k", 2));
        fs::permissions(File(), fs::perms::owner_all);

        // The file itself may be written now, but no new one can be created in its folder or moved
        // there, so the replacement fails.
        fs::permissions(File().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(profile.WriteInt("A", "k", 3));
        EXPECT_EQ(profile.GetInt("A", "k", 0), 1);
        fs::permissions(File().parent_path(), fs::perms::owner_all);
    });
}

TEST(Profile, FirstUseNamesOnlyInstalledPrograms)
{
    const fs::path mixer = rig::WriteFile("bin/pavucontrol", "");
    fs::permissions(mixer, fs::perms::owner_all);
    setenv("PATH", mixer.parent_path().c_str(), 1);
    EXPECT_EQ(CProfile("kdwin.ini").Find("General", "Mixer"), mixer.string());
    EXPECT_EQ(CProfile("kdwin.ini").Find("General", "WAVEdit"), std::nullopt);
    EXPECT_EQ(CProfile("system.ini").Find("cdrom", "drive1"), std::nullopt);
    EXPECT_THAT(rig::ReadFile(rig::SettingsFile("system.ini")), HasSubstr(";soundfont="));
}
