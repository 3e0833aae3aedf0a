#include "platform/gdi/font.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// Below this size hard-pixel letters can no longer be told apart.
constexpr int kSmallestLegibleSize = 9;

QFont ToQt(const CFont& font)
{
    QFont result(QStringLiteral("Liberation Sans"));
    // Arial's cell is 8/7 of its nominal size.
    result.setPixelSize(std::max(kSmallestLegibleSize, (font.height * 7 + 3) / 8));
    result.setStyleStrategy(QFont::NoAntialias);
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setUnderline(font.underline);
    return result;
}

QString ToQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

int CFont::GetAscent() const
{
    // A font too small for its letters gives up the room below the base line first.
    return std::max(kSmallestLegibleSize - 2, (height * 4 + 2) / 5);
}

Size CFont::GetTextExtent(std::string_view text) const
{
    return {QFontMetrics(ToQt(*this)).horizontalAdvance(ToQt(text)), height};
}

CBitmap CFont::Render(std::string_view text, COLORREF color, int maxWidth) const
{
    CBitmap bitmap({std::min(GetTextExtent(text).width, maxWidth), height});
    if (bitmap.IsEmpty())
        return bitmap;
    QImage image(reinterpret_cast<uchar*>(bitmap.Row(0)), bitmap.GetSize().width, height,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(ToQt(*this));
    painter.setPen(QColor::fromRgb(CBitmap::ToPixel(color)));
    painter.drawText(0, GetAscent(), ToQt(text));
    return bitmap;
}
