/*
 * Checks the slots that hold button sizes and colours, and what is painted from them, along with
 * the seven-segment digits and the lamps. A caller takes a slot for a size, paints with its id and
 * releases it; the table of slots is shared by processes, so OtherPlayer stands in for a second
 * program. Painted results are compared as rows of text or as whole bitmaps, where an untouched
 * bitmap means that the call was refused. Some tests end with slots still taken while others
 * expect the first id to be 0, so each needs to start with an empty table.
 */
#include "painting/qvrcc.h"
#include "tests/painting/pixels.h"

#include <csignal>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using testing::Each;
using testing::HasSubstr;
using testing::Not;

namespace {

// The smallest size that gets a slot: one pixel less either way is refused.
constexpr Size kSmall{21, 13};
constexpr Size kBig{42, 13};

// Each successful call counts as one more use of the slot, to be matched by a KILLBUTTONSIZEID.
// The colours count for the first use; a later one finds the slot as it is.
int GetId(Size size, ColorScheme colors = kScheme)
{
    return GETBUTTONSIZEID(Rect::At({}, size), colors.face, colors.highlight, colors.shadow, kBlack);
}

bool ChangeColors(int id, ColorScheme colors, COLORREF frame = kBlack)
{
    return CHANGEBUTTONCOLOR(id, colors.face, colors.highlight, colors.shadow, frame);
}

CBitmap Button(Size size, int id, Glyph glyph = Glyph::None, ButtonMode mode = ButtonMode::Normal)
{
    return Drawn(size, [&](CDC& dc) { PAINTPLAYERBUTTON(dc, glyph, mode, id); });
}

// Row 6 lies in the plain band of a small button, between the two dithered ones, so this pixel is
// pure face colour.
COLORREF FaceOf(int id)
{
    return Button(kSmall, id).GetPixel({2, 6});
}

CBitmap Digit(int digit)
{
    return Drawn({13, 13}, [&](CDC& dc) {
        DISPLAY7SEGMENT(dc, {1, 1, 12, 12}, digit, kScheme.face, kCyan, kScheme.shadow);
    });
}

// Another process that does some work and then stays until it is killed. Start it before this
// process has used the library, so that the two share nothing but the table.
class OtherPlayer {
public:
    template <class Work>
    explicit OtherPlayer(Work work) : m_pid(fork())
    {
        if (m_pid < 0)
            std::abort();
        if (m_pid > 0) {
            // Waits for the child's first stop. A SIGCONT sent before that would be lost, and the
            // child would then stop with nobody to wake it.
            waitpid(m_pid, nullptr, WUNTRACED);
            return;
        }
        // The child spends its life stopped, so it would be left behind if the test process died
        // without killing it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) {
            // One SIGCONT buys one round of work. The next stop tells the parent that the round is
            // done, and since the loop has no end the child never gets back into the test's own
            // code.
            raise(SIGSTOP);
            work();
        }
    }
    ~OtherPlayer() { Kill(); }

    void Work() const
    {
        kill(m_pid, SIGCONT);
        waitpid(m_pid, nullptr, WUNTRACED);
    }

    void Kill()
    {
        // The id is set to 0 so that the destructor does nothing after an explicit Kill; kill with
        // 0 would signal the whole process group. The wait removes the zombie, whose process id
        // would otherwise still exist.
        if (m_pid > 0 && kill(m_pid, SIGKILL) == 0)
            waitpid(std::exchange(m_pid, 0), nullptr, 0);
    }

private:
    pid_t m_pid;
};

} // namespace

TEST(SizeSlots, RefuseARectangleThatIsTooSmallOrOffTheOrigin)
{
    // The first two are a pixel too narrow or too low. The last two are 42 x 13, big enough, and
    // fail for their origin alone.
    for (Rect rect : {Rect{0, 0, 20, 13}, Rect{0, 0, 21, 12}, Rect{0, 5, 42, 18}, Rect{3, 0, 45, 13}})
        EXPECT_EQ(GETBUTTONSIZEID(rect, 0, 0, 0, 0), kNoButtonSize);
    EXPECT_EQ(GetId(kSmall), 0);
}

TEST(SizeSlots, OneSizeHasOneSlotUntilItsLastUseIsReleased)
{
    const int id = GetId(kSmall);
    EXPECT_EQ(GetId(kSmall, kSystemColors), id);
    EXPECT_TRUE(KILLBUTTONSIZEID(id));
    EXPECT_EQ(FaceOf(id), kScheme.face);
    EXPECT_TRUE(KILLBUTTONSIZEID(id));

    // The slot just released must act like an id that is out of range: no release, no new colours,
    // nothing painted.
    for (int unusable : {id, -1, 4, kNoButtonSize}) {
        EXPECT_FALSE(KILLBUTTONSIZEID(unusable));
        EXPECT_FALSE(ChangeColors(unusable, kScheme));
        EXPECT_EQ(Button(kSmall, unusable), CBitmap(kSmall, kUntouched));
    }
    EXPECT_EQ(FaceOf(GetId(kSmall, kSystemColors)), kSystemColors.face);
}

TEST(SizeSlots, AFifthSizeWaitsForTheLowestFreeSlot)
{
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(GetId({21 + id, 13}), id);
    EXPECT_EQ(GetId(kBig), kNoButtonSize);

    // Painting once gives this process a chance to keep bitmaps of the old 22 x 13 size, which
    // must not survive the slot's next owner.
    FaceOf(1);
    KILLBUTTONSIZEID(3);
    KILLBUTTONSIZEID(1);
    // This size had slot 3 before. It gets 1 now, because the lowest free slot wins over the
    // former one.
    EXPECT_EQ(GetId({24, 13}), 1);
    EXPECT_EQ(Button(kBig, 1).GetPixel({23, 6}), kBlack) << "painted from the bitmaps of the slot's old size";
}

TEST(SizeSlots, AreSharedByProcessesWithTheirColours)
{
    OtherPlayer other([] { ChangeColors(GetId(kSmall), kSystemColors); });
    // Takes slot 0, so the small size gets 1 here. The other process must find it there rather
    // than start a slot of its own.
    GetId(kBig);
    const int id = GetId(kSmall);
    EXPECT_EQ(FaceOf(id), kScheme.face);

    other.Work();
    EXPECT_EQ(FaceOf(id), kSystemColors.face);

    EXPECT_TRUE(KILLBUTTONSIZEID(id));
    EXPECT_FALSE(KILLBUTTONSIZEID(id)) << "released the other player's use";
    EXPECT_EQ(FaceOf(id), kSystemColors.face);
}

TEST(SizeSlots, OfAKilledProcessAreReclaimed)
{
    OtherPlayer other([] {
        // Width 21 joins the slot that this process has, and the other three widths fill the
        // table. Width 22 is taken twice, so reclaiming must drop all the uses of the dead
        // process, not just one.
        for (int width : {21, 22, 22, 23, 24})
            GetId({width, 13});
    });
    const int shared = GetId(kSmall);
    other.Work();
    EXPECT_EQ(GetId(kBig), kNoButtonSize);

    other.Kill();
    EXPECT_EQ(GetId(kBig), 1);
    EXPECT_TRUE(KILLBUTTONSIZEID(shared));
    EXPECT_EQ(GetId({50, 20}), shared);
}

TEST(PlayerButton, HasANormalAndAPressedFace)
{
    const int id = GetId(kSmall);
    const Size room{22, 14};
    // clang-format off
    EXPECT_EQ(Pixels(Button(room, id)), (Rows{
        "##################### ",
        "#oooooooooooooooooo.# ",
        "#oooooooooooooooooo+# ",
        "#oo.o.o.o.o.o.o.o.o+# ",
        "#o.o.o.o.o.o.o.o.o.+# ",
        "#o.................+# ",
        "#o.................+# ",
        "#o.................+# ",
        "#o.+.+.+.+.+.+.+.+.+# ",
        "#o+.+.+.+.+.+.+.+.++# ",
        "#o++++++++++++++++++# ",
        "#.++++++++++++++++++# ",
        "##################### ",
        "                      "}));
    EXPECT_EQ(Pixels(Button(room, id, Glyph::None, ButtonMode::Pressed)), (Rows{
        "##################### ",
        "#+++++++++++++++++++# ",
        "#+.+.+.+.+.+.+.+.+.+# ",
        "#++o+o+o+o+o+o+o+o++# ",
        "#+ooooooooooooooooo+# ",
        "#+o.o.o.o.o.o.o.o.o+# ",
        "#+.................+# ",
        "#+.................+# ",
        "#++.+.+.+.+.+.+.+.++# ",
        "#+++++++++++++++++++# ",
        "#+++++++++++++++++++# ",
        "#+++++++++++++++++++# ",
        "##################### ",
        "                      "}));
    // clang-format on

    ChangeColors(id, kScheme, kCyan);
    EXPECT_EQ(Pixels(Button(kSmall, id))[6], "Co.................+C");
    for (int mode : {-1, 4})
        EXPECT_EQ(Button(kSmall, id, Glyph::Play, ButtonMode{mode}), CBitmap(kSmall, kUntouched));
}

TEST(PlayerButton, CentresItsGlyphOnTheFaceInEveryMode)
{
    const Size size{42, 21};
    const int id = GetId(size);
    // Row 10 is the middle of 21. The glyph stays in columns 18 to 24 when the button is pressed,
    // and when disabled it keeps just its two sides, in shadow colour.
    const auto middleRow = [&](ButtonMode mode) { return Pixels(Button(size, id, Glyph::Stop, mode))[10]; };
    EXPECT_EQ(middleRow(ButtonMode::Normal), "#o...............+#######o..............+#");
    EXPECT_EQ(middleRow(ButtonMode::Disabled), "#o................+.....+o..............+#");
    EXPECT_EQ(middleRow(ButtonMode::Pressed), "#+...............+#######o..............+#");

    // The focus frame has a dot in every other row.
    EXPECT_EQ(Pixels(Button(size, id, Glyph::Stop, ButtonMode::Focused))[9],
              "#o............#..+#######o..#...........+#");

    // Around the glyph, the cell must show the very piece of the face that it covers.
    const int big = GetId(kBig);
    // The dither alternates from column to column, so a piece of face copied one column off would
    // show here.
    for (Rect beside : {Rect{0, 0, 16, 13}, Rect{27, 0, 42, 13}})
        EXPECT_EQ(Pixels(Button(kBig, big, Glyph::Stop), beside), Pixels(Button(kBig, big), beside));
}

TEST(PlayerButton, GlyphsAreAllDifferentAndInTheSlotsColours)
{
    const int id = GetId(kBig);
    // Without the black frame, a '#' can come from the glyph alone, which the check on disabled
    // buttons relies on.
    const Rect inside = Rect::At({}, kBig).Inflated(-1, -1);
    std::set<Rows> seen;
    for (int row = 0; row < 32; ++row) {
        const Glyph glyph{row};
        const bool coloured =
            glyph == Glyph::Record || glyph == Glyph::RecordSetting || glyph == Glyph::Power;
        for (ButtonMode mode :
             {ButtonMode::Normal, ButtonMode::Disabled, ButtonMode::Pressed, ButtonMode::Focused}) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", mode " << static_cast<int>(mode));
            const Rows rows = Pixels(Button(kBig, id, glyph, mode), inside);
            EXPECT_TRUE(seen.insert(rows).second);
            // A '?' is a colour outside the scheme. The coloured glyphs must show at least one,
            // except when disabled; the others must show none.
            EXPECT_EQ(testing::Value(rows, Each(Not(HasSubstr("?")))),
                      !coloured || mode == ButtonMode::Disabled);
            if (mode == ButtonMode::Disabled) {
                EXPECT_THAT(rows, Each(Not(HasSubstr("#"))));
            }
        }
    }
}

TEST(SevenSegment, FillsExactlyItsRectangle)
{
    // clang-format off
    EXPECT_EQ(Pixels(Digit(2)), (Rows{
        "             ",
        " ########### ",
        " #+.CCCCC.C# ",
        " #++.CCC.CC# ",
        " #++.....CC# ",
        " #+.CCCCC.C# ",
        " #.CCCCCCC.# ",
        " #C.CCCCC.+# ",
        " #CC.....++# ",
        " #CC.CCC.++# ",
        " #C.CCCCC.+# ",
        " ########### ",
        "             "}));
    // clang-format on
    for (int digit : {-1, 11})
        EXPECT_EQ(Digit(digit), CBitmap({13, 13}, kUntouched));
}

TEST(SevenSegment, LightsTheSegmentsOfEachDigit)
{
    // Clockwise from the top, then the middle.
    const std::map<char, Point> segments{{'a', {6, 2}}, {'b', {10, 3}}, {'c', {10, 9}}, {'d', {6, 10}},
                                         {'e', {2, 9}}, {'f', {2, 3}},  {'g', {6, 6}}};
    const char* const expected[] = {"abcdef", "bc",  "abdeg",   "abcdg", "bcfg", "acdfg",
                                    "acdefg", "abc", "abcdefg", "abcfg", "g"};
    for (int digit = 0; digit <= kMinusSign; ++digit) {
        std::string lit;
        // The map goes through its keys in alphabetical order, so the letters come out in the
        // order of the expected strings.
        for (const auto& [name, point] : segments)
            if (Digit(digit).GetPixel(point) == kCyan)
                lit += name;
        EXPECT_EQ(lit, expected[digit]);
    }
}

TEST(Lamp, ShowsEachLabelInBlackOnTheColourOfItsState)
{
    const std::pair<LampState, COLORREF> states[] = {
        {LampState::On, kCyan}, {LampState::Off, kDarkCyan}, {LampState::Disabled, kDarkGray}};
    const Rect rect{0, 0, 35, 10};
    std::set<Rows> labels;
    for (const auto& [size, count] : {std::pair{LampSize::Small, 9}, {LampSize::Large, 3}})
        for (int label = 0; label < count; ++label)
            for (const auto& [state, color] : states) {
                const CBitmap lamp = Drawn(
                    rect.GetSize(), [&](CDC& dc) { PAINTLEDCHKBUTTON(dc, rect, size, label, state, false); });
                Rows marks(rect.Height());
                for (int y = 0; y < rect.Height(); ++y)
                    for (int x = 0; x < rect.Width(); ++x) {
                        ASSERT_THAT(lamp.GetPixel({x, y}), testing::AnyOf(color, kBlack));
                        marks[y] += lamp.GetPixel({x, y}) == kBlack ? '#' : ' ';
                    }
                labels.insert(marks);
            }
    // There are 9 + 3 labels in three states, 36 pictures in all. Twelve remain only if the labels
    // all differ and each has the same marks in its three states.
    EXPECT_EQ(labels.size(), 12u);
}

TEST(Lamp, CentresAndClipsItsLabelAndMarksTheFocusOnce)
{
    // The label is 10 pixels wide. In 18 columns it starts at (18 - 10) / 2 = 4; in 6 it would
    // start at -2, so its middle six columns are left, "##CC##".
    const auto paint = [](CDC& dc, Rect rect, bool focus) {
        PAINTLEDCHKBUTTON(dc, rect, LampSize::Small, kLabelTwoDigit, LampState::On, focus);
    };
    const CBitmap focused = Drawn({19, 8}, [&](CDC& dc) {
        paint(dc, {0, 0, 18, 8}, true);
        // The second painting must leave the focus marks as they are; marks made by inverting what
        // is there could cancel out.
        paint(dc, {0, 0, 18, 8}, true);
    });
    // clang-format off
    EXPECT_EQ(Pixels(focused, {0, 0, 19, 4}), (Rows{
        "CCCCCCCCCCCCCCCCCC ",
        "C?C?C?C?C?C?C?C?CC ",
        "CCCCCCCCCCCCCCCC?C ",
        "C?CC####CC####CCCC "}));
    // clang-format on
    EXPECT_EQ(Pixels(Drawn({8, 8}, [&](CDC& dc) { paint(dc, {0, 0, 6, 8}, false); }))[3], "##CC##  ");
}
