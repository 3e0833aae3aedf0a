#pragma once

#include "painting/button_look.h"
#include "painting/images.h"
#include "painting/qvrcc.h"

// The faces and glyphs of one look, built once so that painting a button is two block copies.
class ButtonBitmaps {
public:
    explicit ButtonBitmaps(const ButtonLook& look);

    const ButtonLook& Look() const { return m_look; }
    void Paint(CDC& dc, Glyph glyph, ButtonMode mode) const;

private:
    enum class Column { Normal, Disabled, Focus };

    CBitmap LoadInColors(ControlBitmap id) const;
    CBitmap BuildFacePair() const;
    CBitmap BuildGlyphSheet() const;

    Point GlyphCorner() const;
    static Rect GlyphCell(Column column, Glyph glyph);
    void DrawButtonFace(CDC& dc, bool pressed) const;
    void DrawCachedGlyph(CDC& dc, Column column, Glyph glyph) const;
    void DrawTransparentGlyph(CDC& dc, Column column, Glyph glyph) const;

    ButtonLook m_look;
    // The normal face, and the pressed one to its right.
    CBitmap m_facePair;
    // On a magenta ground.
    CBitmap m_glyphs;
    // The normal and the disabled glyphs on the normal face.
    CBitmap m_glyphSheet;
};
