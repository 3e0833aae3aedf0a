#pragma once

// The one place that starts and runs Qt. Private to the window layer.

#include "platform/gdi/bitmap.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <optional>

namespace ui {

// Nothing is started before the first window: a second launch never needs it.
void StartToolkit();
void StopToolkit();
// Lets Qt deliver its events. Waits for one, or for a posted message, at most `limit`.
void PumpToolkit(std::optional<std::chrono::milliseconds> limit);

inline QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

inline QPoint ToQt(Point point)
{
    return {point.x, point.y};
}

inline QRect ToQt(Rect rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

inline Point FromQt(QPoint point)
{
    return {point.x(), point.y()};
}

inline Rect FromQt(QRect rect)
{
    return Rect::At(FromQt(rect.topLeft()), {rect.width(), rect.height()});
}

// Shares the bitmap's pixels.
inline QImage ViewOf(const CBitmap& bitmap, QImage::Format format = QImage::Format_ARGB32)
{
    return {reinterpret_cast<const uchar*>(bitmap.Row(0)), bitmap.GetSize().width, bitmap.GetSize().height,
            format};
}

} // namespace ui
