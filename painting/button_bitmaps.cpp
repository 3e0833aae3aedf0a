/*
 * Builds the bitmaps of one button look when constructed, so that Paint only has to copy blocks.
 * One bitmap holds the normal and the pressed face side by side; another holds the normal and
 * disabled glyphs already laid on the normal face. Paint copies the face first and then the glyph
 * over it.
 */
#include "painting/button_bitmaps.h"

namespace {

constexpr int kTopBandHeight = 6;
constexpr int kBottomBandHeight = 5;
constexpr COLORREF kTransparent = kMagenta;

} // namespace

// Members are built in the order the class declares them, and later ones read earlier ones: both
// pictures need m_look, and the glyph sheet needs m_facePair and m_glyphs. The declarations must
// keep that order.
ButtonBitmaps::ButtonBitmaps(const ButtonLook& look)
    : m_look(look), m_facePair(BuildFacePair()), m_glyphs(LoadInColors(ControlBitmap::Glyphs)),
      m_glyphSheet(BuildGlyphSheet())
{
}

void ButtonBitmaps::Paint(CDC& dc, Glyph glyph, ButtonMode mode) const
{
    DrawButtonFace(dc, mode == ButtonMode::Pressed);
    // The cached sheet fits the normal face only. The focus glyph is also used on the pressed
    // face, so it is laid on with transparency.
    if (mode == ButtonMode::Normal)
        DrawCachedGlyph(dc, Column::Normal, glyph);
    else if (mode == ButtonMode::Disabled)
        DrawCachedGlyph(dc, Column::Disabled, glyph);
    else
        DrawTransparentGlyph(dc, Column::Focus, glyph);
}

CBitmap ButtonBitmaps::LoadInColors(ControlBitmap id) const
{
    const ButtonColors& colors = m_look.colors;
    return LoadControlBitmap(id).Recolored(colors.face, colors.highlight, colors.shadow);
}

CBitmap ButtonBitmaps::BuildFacePair() const
{
    const auto [w, h] = m_look.size;
    const auto [face, highlight, shadow, frame] = m_look.colors;
    const CBitmap bottomBand = LoadInColors(ControlBitmap::BottomBand);
    CBitmap pair({2 * w, h}, face);
    CDC dc(pair);

    dc.FillRect({2, 0, w - 2, kTopBandHeight}, LoadInColors(ControlBitmap::NormalTopBand));
    dc.FillRect({2, h - kBottomBandHeight, w - 2, h}, bottomBand);
    dc.FillRect({1, 1, 2, h - 2}, highlight);
    dc.FillRect({2, h - 3, w - 2, h - 1}, shadow);
    dc.FillRect({w - 2, 2, w - 1, h - 1}, shadow);
    // The frame comes last, since the bands reach the top and bottom rows that it has to cover.
    dc.FrameRect({0, 0, w, h}, frame);

    // The pressed face is the same drawing moved right by w, with shadow instead of highlight on
    // the left and a bottom shadow of three rows instead of two.
    dc.FillRect({w + 2, 0, 2 * w, kTopBandHeight}, LoadInColors(ControlBitmap::PressedTopBand));
    dc.FillRect({w + 2, h - kBottomBandHeight, 2 * w, h}, bottomBand);
    dc.FillRect({w + 2, h - 4, 2 * w - 2, h - 1}, shadow);
    dc.FillRect({2 * w - 2, 2, 2 * w - 1, h - 1}, shadow);
    dc.FillRect({w, 0, w + 2, h - 1}, shadow);
    dc.FrameRect({w, 0, 2 * w, h}, frame);
    return pair;
}

CBitmap ButtonBitmaps::BuildGlyphSheet() const
{
    CBitmap background(kGlyphSize);
    CDC(background).BitBlt({}, m_facePair, Rect::At(GlyphCorner(), kGlyphSize));

    // Two cells wide, which leaves out the focus column.
    CBitmap sheet({2 * kGlyphSize.width, m_glyphs.GetSize().height});
    CDC dc(sheet);
    // Every glyph sits at the same corner of its button, so this one piece of the face, repeated,
    // is the right ground for each cell.
    dc.FillRect(sheet.Bounds(), background);
    dc.BitBlt({}, m_glyphs, sheet.Bounds(), kTransparent);
    return sheet;
}

Point ButtonBitmaps::GlyphCorner() const
{
    // Each half is rounded down by itself: a 40 by 25 button gives 20 - 10 = 10 and 12 - 6 = 6.
    return {m_look.size.width / 2 - kGlyphSize.width / 2, m_look.size.height / 2 - kGlyphSize.height / 2};
}

Rect ButtonBitmaps::GlyphCell(Column column, Glyph glyph)
{
    // The disabled Play glyph, column 1 and row 11, starts at x = 21 and y = 143.
    return Rect::At(
        {static_cast<int>(column) * kGlyphSize.width, static_cast<int>(glyph) * kGlyphSize.height},
        kGlyphSize);
}

void ButtonBitmaps::DrawButtonFace(CDC& dc, bool pressed) const
{
    dc.BitBlt({}, m_facePair, Rect::At({pressed ? m_look.size.width : 0, 0}, m_look.size));
}

void ButtonBitmaps::DrawCachedGlyph(CDC& dc, Column column, Glyph glyph) const
{
    dc.BitBlt(GlyphCorner(), m_glyphSheet, GlyphCell(column, glyph));
}

void ButtonBitmaps::DrawTransparentGlyph(CDC& dc, Column column, Glyph glyph) const
{
    dc.BitBlt(GlyphCorner(), m_glyphs, GlyphCell(column, glyph), kTransparent);
}
