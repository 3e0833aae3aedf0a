#include "platform/ui/toolkit.h"

#include "platform/desktop/messaging.h"
#include "platform/ui/application.h"
#include "platform/ui/loop.h"
#include "platform/ui/x11.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <sys/eventfd.h>
#include <unistd.h>

namespace ui {
namespace {

constexpr int kDialogFontSize = 12;

// Written by signal handlers, to end the loop's wait.
const int g_endSessionEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
std::atomic<bool> g_endSessionAsked;
bool g_displayLost = false;

class Toolkit : public QApplication {
public:
    Toolkit(int& argc, char** argv) : QApplication(argc, argv)
    {
        setQuitOnLastWindowClosed(false);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(kDialogFontSize);
        setFont(font);
        setPalette(ClassicPalette());
        // A restart at the next login would pass arguments that a player takes for a file's name.
        connect(this, &QGuiApplication::saveStateRequest,
                [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
        m_alarm.setSingleShot(true);
        m_alarm.setTimerType(Qt::PreciseTimer);
    }

    void Pump(std::optional<std::chrono::milliseconds> limit)
    {
        const bool wait = !limit || limit->count() > 0;
        if (wait && limit)
            m_alarm.start(*limit);
        processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        m_alarm.stop();
    }

private:
    static QPalette ClassicPalette()
    {
        const QColor face(192, 192, 192), shadow(128, 128, 128);
        QPalette palette(Qt::black, face, Qt::white, shadow, shadow, Qt::black, Qt::white, Qt::white, face);
        palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, shadow);
        return palette;
    }

    // The desktop's session manager asks this at logout.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Quit)
            return QApplication::event(event);
        RequestEndSession();
        return true;
    }

    // These only end the wait.
    QTimer m_alarm;
    QSocketNotifier m_posted{desktop::GetWakeDescriptor(), QSocketNotifier::Read};
    QSocketNotifier m_signalled{g_endSessionEvent, QSocketNotifier::Read};
};

std::unique_ptr<Toolkit> g_toolkit;

// Sets a variable for Qt's start only: programs that are launched later must not inherit it.
class TemporaryVariable {
public:
    TemporaryVariable(const char* name, const char* value) : m_name(name), m_wasSet(getenv(name))
    {
        setenv(name, value, 0);
    }
    ~TemporaryVariable()
    {
        if (!m_wasSet)
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
};

// Qt ends the process right after it has told of a missing or lost display, so this is the last
// chance to finish a recording and save the settings.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg && !g_toolkit) {
        std::fprintf(stderr, "%s: there is no display to show a window on.\n", program_invocation_short_name);
        _exit(EXIT_FAILURE);
    }
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    if (g_toolkit && gettid() == getpid() && x11::IsConnectionLost() && !std::exchange(g_displayLost, true)) {
        if (CWnd* main = CWinApp::GetMainWnd())
            main->SendMessage(WM_ENDSESSION, true);
        _exit(EXIT_SUCCESS);
    }
}

} // namespace

void StartToolkit()
{
    if (g_toolkit)
        return;
    // None of these is used, and each costs time and memory at the start.
    const TemporaryVariable noOpenGl("QT_XCB_GL_INTEGRATION", "none"), noGlib("QT_NO_GLIB", "1");
    QApplication::setDesktopSettingsAware(false);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication::setStyle(QStringLiteral("windows"));
    qInstallMessageHandler(OnToolkitMessage);

    static char option[] = "-platform", x11[] = "xcb", offscreen[] = "offscreen";
    static std::array<char*, 4> argv;
    static int argc;
    argv = {program_invocation_name, option, GetLoopDriver() ? offscreen : x11, nullptr};
    argc = 3;
    g_toolkit = std::make_unique<Toolkit>(argc, argv.data());
}

void StopToolkit()
{
    g_toolkit.reset();
}

void RequestEndSession()
{
    g_endSessionAsked = true;
    eventfd_write(g_endSessionEvent, 1);
}

void PumpToolkit(std::optional<std::chrono::milliseconds> limit)
{
    if (g_displayLost)
        return;
    StartToolkit();
    g_toolkit->Pump(limit);
    if (!g_endSessionAsked.exchange(false))
        return;
    eventfd_t ignored;
    eventfd_read(g_endSessionEvent, &ignored);
    if (CWnd* main = CWinApp::GetMainWnd()) {
        const HandlerScope keepsMain;
        main->SendMessage(WM_ENDSESSION, true);
        main->DestroyWindow();
    }
    PostQuitMessage();
}

} // namespace ui
