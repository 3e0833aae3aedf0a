#include "platform/ui/application.h"

#include "platform/gdi/resources.h"
#include "platform/ui/dialog.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <csignal>
#include <iostream>

namespace {

CWinApp* g_application = nullptr;

class CHelpWindow : public CDialog {
public:
    CHelpWindow() { Create({"Help", {0, 0, 1, 1}, {}}); }

private:
    bool OnInitDialog() override
    {
        constexpr int margin = 14, width = 520;
        const std::string page = LoadString(IDS_HELP);
        const QRect extent =
            State().widget->fontMetrics().boundingRect(0, 0, width, 0, Qt::TextWordWrap, ui::ToQt(page));
        const Rect text = Rect::At({margin, margin}, {width, extent.height()});
        const Rect button = Rect::At({text.right - 80, text.bottom + margin}, {80, 23});
        ResizeWindow({text.right + margin, button.bottom + margin});
        AddControl({IDC_STATIC, ControlKind::Static, page.c_str(), {}, SS_NOPREFIX}, text);
        AddControl({IDOK, ControlKind::PushButton, "Close", {}, WS_TABSTOP | BS_DEFPUSHBUTTON}, button);
        CenterWindow();
        return true;
    }
};

void CatchSignals()
{
    struct sigaction action {};
    action.sa_handler = [](int) { ui::RequestEndSession(); };
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A write that cannot be done must fail, not end the program.
    action.sa_handler = [](int) {};
    for (const int signal : {SIGPIPE, SIGXFSZ})
        sigaction(signal, &action, nullptr);
}

} // namespace

CWinApp::CWinApp(std::string name, const std::string& profileName, std::string operand)
    : m_name(std::move(name)), m_operand(std::move(operand)), m_profile(profileName)
{
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (CWnd* main = GetMainWnd())
        main->DestroyWindow();
    m_help.reset();
    ui::ResetLoop();
    // A loop driver keeps the toolkit for the next program that it runs.
    if (!ui::GetLoopDriver())
        ui::StopToolkit();
    g_application = nullptr;
}

CWinApp& CWinApp::Get()
{
    return *g_application;
}

CWnd* CWinApp::GetMainWnd()
{
    return CWnd::FromHandle(ui::MainWindow());
}

int CWinApp::Run(int argc, char** argv)
{
    std::string commandLine;
    ShowCommand show = SW_SHOW;
    for (const std::string_view argument : std::span(argv, argc).subspan(1)) {
        if (argument == "--help") {
            std::cout << "Usage: " << m_name << " [--hidden] [--help] [--version]"
                      << (m_operand.empty() ? "" : " [" + m_operand + "]") << '\n';
            return EXIT_SUCCESS;
        }
        if (argument == "--version") {
            std::cout << m_name << " (Trivane) " TRIVANE_VERSION "\n";
            return EXIT_SUCCESS;
        }
        if (argument == "--hidden")
            show = SW_HIDE;
        else
            commandLine.append(commandLine.empty() ? "" : " ").append(argument);
    }
    CatchSignals();
    if (Start(commandLine, show))
        ui::RunLoop([] { return false; });
    return EXIT_SUCCESS;
}

bool CWinApp::Start(std::string commandLine, ShowCommand show)
{
    const ui::HandlerScope scope;
    m_lpCmdLine = std::move(commandLine);
    m_nCmdShow = show;
    return InitInstance();
}

CWnd& CWinApp::AdoptMainWindow(std::unique_ptr<CWnd> window)
{
    m_mainWindow = std::move(window);
    return *m_mainWindow;
}

void CWinApp::ReleaseWindow(const CWnd& window)
{
    if (g_application && g_application->m_mainWindow.get() == &window)
        g_application->m_mainWindow.reset();
}

void CWinApp::OnHelp()
{
    if (!m_help)
        m_help = std::make_unique<CHelpWindow>();
    if (const CWnd* main = GetMainWnd())
        m_help->SetWindowText(main->GetWindowText() + " Help");
    m_help->ShowWindow(SW_RESTORE);
    m_help->BringWindowToTop();
}
