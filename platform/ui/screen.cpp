#include "platform/ui/screen.h"

#include "platform/ui/input.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kRingWidth = 2;

// A window cannot invert what lies under it, so the ring is chequered: that shows on any ground.
class Ring : public QWidget {
public:
    Ring() : QWidget(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput) {}

    void Surround(Rect inside)
    {
        setGeometry(ui::ToQt(inside.Inflated(kRingWidth, kRingWidth)));
        setMask(QRegion(rect()) - rect().adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
        show();
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

Point g_cursor;
WindowHandle g_underCursor = 0;
std::optional<Rect> g_frame;
std::optional<Rect> g_shownFrame;
QPointer<Ring> g_ring;

const QScreen& MainScreen()
{
    ui::StartToolkit();
    return *QApplication::primaryScreen();
}

} // namespace

Size GetScreenSize()
{
    return ui::FromQt(MainScreen().virtualGeometry()).GetSize();
}

Rect GetWorkArea()
{
    return ui::FromQt(MainScreen().availableGeometry());
}

Point GetCursorPos()
{
    if (!ui::GetLoopDriver())
        g_cursor = ui::FromQt(QCursor::pos());
    return g_cursor;
}

Point GetMessagePos()
{
    return g_cursor;
}

CWnd* GetWindowUnderCursor()
{
    return CWnd::FromHandle(g_underCursor);
}

void ui::NoteCursor(WindowHandle over, Point screen)
{
    g_underCursor = over;
    g_cursor = screen;
}

void InvertScreenFrame(Rect rect)
{
    g_frame = g_frame == rect ? std::nullopt : std::optional(rect);
}

// Only when the loop comes round, so that taking the ring away and drawing it elsewhere is one move.
void ui::SyncScreenFrame()
{
    if (std::exchange(g_shownFrame, g_frame) == g_frame)
        return;
    if (!g_frame)
        return delete g_ring;
    if (!g_ring)
        g_ring = new Ring;
    g_ring->Surround(*g_frame);
}
