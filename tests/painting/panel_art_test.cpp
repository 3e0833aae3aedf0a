/*
 * Checks what the filmstrip and the panel drawing functions leave on small bitmaps, by turning
 * pixels into text and comparing rows. Each drawing starts from a bitmap in kUntouched, so a blank
 * in an expected row means that nothing may be painted there. Animation is followed through
 * Screen, whose Present takes a note in place of a wait. The functions that take a control are
 * held against the plain ones, given the rectangle worked out by hand.
 */
#include "painting/qvrcc.h"
#include "platform/gdi/resources.h"
#include "shell/filmstrip.h"
#include "shell/panel_drawing.h"
#include "tests/painting/pixels.h"
#include "tests/rig/ui_rig.h"

using namespace std::chrono_literals;
using Align = CFilmstrip::Align;

namespace {

// Three frames of 2 x 1 pixels: all face, all highlight, all shadow.
CFilmstrip LoadStrip()
{
    static const char* const kPicture[] = {"2 3 3 1", ". c #C0C0C0", "o c #FFFFFF", "+ c #808080",
                                           "..",      "oo",          "++"};
    static const ImageResource kImages[] = {{1, kPicture}};
    AddResources(kImages);
    CFilmstrip strip;
    strip.Load(1, 3);
    // The second scheme must not be applied to what the first has left.
    strip.SetColors({kWhite, kDarkGray, kBlack});
    // The first scheme makes the face pixels white, which is the picture's own highlight colour.
    // Were colours replaced in place, this call would take them for highlight, and frame 1 would
    // read "oo" where the tests want "..".
    strip.SetColors(kScheme);
    return strip;
}

// Notes what is on show each time the screen is brought up to date, and for how long.
class Screen : public CDC {
public:
    explicit Screen(CBitmap& bitmap) : CDC(bitmap), m_bitmap(bitmap) {}
    void Present(std::chrono::milliseconds hold) override
    {
        shown.push_back(Pixels(m_bitmap)[0] + std::to_string(hold.count()));
    }

    Rows shown;

private:
    const CBitmap& m_bitmap;
};

} // namespace

// Frames count from 1, so a strip of three refuses 0 and 4 and leaves the bitmap as it was. The
// rectangle covers columns 1 to 7: a centred frame has (7 - 2) / 2 = 2 columns before it and
// starts at column 3.
TEST(Filmstrip, PlacesAFrameOrRefusesIt)
{
    const struct {
        Align align;
        int frame;
        const char* row;
    } cases[] = {
        {Align::Left, 1, " ..     "},
        {Align::Center, 2, "   oo   "},
        {Align::Right, CFilmstrip::kLastFrame, "      ++"},
        {Align::Left, 0, "        "},
        {Align::Left, 4, "        "},
    };
    const CFilmstrip strip = LoadStrip();
    const std::string blank(8, ' ');
    for (const auto& c : cases) {
        const CBitmap drawn = Drawn({8, 3}, [&](CDC& dc) {
            EXPECT_EQ(strip.DrawFrame(dc, {1, 0, 8, 3}, c.align, c.frame), c.row != blank);
        });
        EXPECT_EQ(Pixels(drawn), (Rows{blank, c.row, blank}));
    }
}

TEST(Filmstrip, ShowsEveryFrameInTurnUnlessItIsEmpty)
{
    CBitmap bitmap({2, 1}, kUntouched);
    Screen screen(bitmap);
    CFilmstrip strip = LoadStrip();
    strip.AnimateForward(screen, bitmap.Bounds(), Align::Center, 5ms);
    EXPECT_TRUE(strip.IsOpen());
    strip.AnimateBackward(screen, bitmap.Bounds(), Align::Center);
    EXPECT_FALSE(strip.IsOpen());

    strip.Load(2, 3);
    strip.AnimateForward(screen, bitmap.Bounds(), Align::Center, 5ms);
    EXPECT_FALSE(strip.IsOpen());
    // The forward run opens with the bitmap as it was and holds its last frame twice as long, 10
    // ms against 5. The empty strip adds no entry.
    EXPECT_EQ(screen.shown, (Rows{"  5", "..5", "oo5", "++10", "++0", "++0", "oo0", "..0"}));
}

// clang-format off
TEST(PanelDrawing, FramesAndFills)
{
    EXPECT_EQ(Pixels(Drawn({9, 8}, [](CDC& dc) { DrawFramedBox(dc, {0, 0, 9, 8}, 2, kScheme); })), (Rows{
        "#########",
        "#oooooo.#",
        "#oooooo+#",
        "#oo...++#",
        "#oo...++#",
        "#o++++++#",
        "#+++++++#",
        "#########"}));
    EXPECT_EQ(Pixels(Drawn({12, 11}, [](CDC& dc) { DrawPanelFrame(dc, {0, 0, 11, 10}, 1, 3, kScheme); })), (Rows{
        "ooooooooooo ",
        "o.........+ ",
        "o.+++++++.+ ",
        "o.+oooooo.+ ",
        "o.+o...+o.+ ",
        "o.+o...+o.+ ",
        "o.+o++++o.+ ",
        "o.+oooooo.+ ",
        "o.........+ ",
        "+++++++++++ ",
        "            "}));
    // The right edge falls one column short: the rectangle ends at 5, yet column 4 stays blank,
    // while rows 1 and 2 are both filled.
    EXPECT_EQ(Pixels(Drawn({5, 4}, [](CDC& dc) { FillPanelRect(dc, {1, 1, 5, 3}, kBlack); })), (Rows{
        "     ",
        " ### ",
        " ### ",
        "     "}));
}

TEST(PanelDrawing, Grooves)
{
    EXPECT_EQ(Pixels(Drawn({8, 7}, [](CDC& dc) { DrawGroove(dc, {1, 1, 7, 5}, 1, kScheme); })), (Rows{
        "        ",
        "        ",
        "  ++++o ",
        "  +   o ",
        "  +   o ",
        "  ooooo ",
        "        "}));
    // The lines do not keep to the rectangle, and where they lie depends on the width. From the
    // same rectangle, width 1 covers columns 2 to 6 and width 2 covers columns 0 to 7.
    EXPECT_EQ(Pixels(Drawn({9, 7}, [](CDC& dc) { DrawGroove(dc, {1, 1, 7, 5}, 2, kScheme); })), (Rows{
        "+++++++  ",
        "+++++++o ",
        "++    oo ",
        "++    oo ",
        "++oooooo ",
        " ooooooo ",
        "         "}));
}
// clang-format on

TEST(PanelDrawing, TakesItsPlaceFromAControlWhereverTheWindowIs)
{
    enum { kPlain = 1, kTitled };
    static constexpr DialogUnits kPlace{4, 4, 12, 12};
    static constexpr ControlTemplate kControls[] = {{kPlain, ControlKind::GroupBox, "", kPlace},
                                                    {kTitled, ControlKind::GroupBox, "Title", kPlace}};
    struct Dialog : CDialog {
        Dialog() { Create({"", {0, 0, 40, 40}, kControls}); }
    };
    rig::UiRig rig;
    Dialog dialog;
    // Away from the origin, a place taken in screen coordinates would be 100 pixels too far right
    // and spoil the comparisons.
    dialog.MoveWindow({100, 50});
    const CWnd& control = dialog.GetDlgItem(kPlain);
    const Rect rect = kPlace.ToPixels();
    const auto drawn = [](auto draw) { return Pixels(Drawn({32, 32}, draw)); };

    for (const auto& [id, drop] : {std::pair{kPlain, 0}, {kTitled, ANSI_VAR_FONT.GetAscent() / 2}}) {
        // The groove goes one pixel beyond the control on the left, top and right, but not at the
        // bottom. A title lowers the top line by half the font's ascent, to run level with the
        // text.
        const Rect groove{rect.left - 1, rect.top - 1 + drop, rect.right + 1, rect.bottom};
        EXPECT_EQ(drawn([&](CDC& dc) { DrawControlFrame(dc, dialog, id, kScheme); }),
                  drawn([&](CDC& dc) { DrawGroove(dc, groove, 1, kScheme); }));
    }
    const CFilmstrip strip = LoadStrip();
    EXPECT_EQ(drawn([&](CDC& dc) { strip.DrawFrameInControl(dialog, dc, control, Align::Right, 2); }),
              drawn([&](CDC& dc) { strip.DrawFrame(dc, rect, Align::Right, 2); }));
    EXPECT_EQ(
        drawn([&](CDC& dc) { DISPLAY7SEGMENTONSTATIC(dialog, dc, control, 4, kScheme.face, kCyan, kBlack); }),
        drawn([&](CDC& dc) { DISPLAY7SEGMENT(dc, rect, 4, kScheme.face, kCyan, kBlack); }));
}
