#pragma once

#include "platform/profile/profile.h"
#include "platform/ui/window.h"

// The string resource that is the program's help page.
constexpr int IDS_HELP = ID_HELP;

// The program. There is one at a time.
class CWinApp {
public:
    // `name` is the program's file name; `operand` names what its command line takes, if anything.
    CWinApp(std::string name, const std::string& profileName, std::string operand = {});
    virtual ~CWinApp();
    static CWinApp& Get();

    // The whole of main(): the command line, InitInstance and the message loop.
    int Run(int argc, char** argv);
    // Only InitInstance, for a caller that runs the loop itself.
    bool Start(std::string commandLine, ShowCommand show);

    CProfile& GetProfile() { return m_profile; }
    // The dialog whose template has a class, from its creation until it is destroyed.
    static CWnd* GetMainWnd();
    // What ID_HELP does when no window handles it.
    void OnHelp();

    // Called by the loop once a window is destroyed and no handler runs on it.
    static void ReleaseWindow(const CWnd& window);

protected:
    // False ends the program at once.
    virtual bool InitInstance() = 0;
    // The application owns its main window until the window has been destroyed.
    CWnd& AdoptMainWindow(std::unique_ptr<CWnd> window);

    // The arguments joined by blanks.
    std::string m_lpCmdLine;
    ShowCommand m_nCmdShow = SW_SHOW;

private:
    std::string m_name;
    std::string m_operand;
    CProfile m_profile;
    std::unique_ptr<CWnd> m_mainWindow;
    std::unique_ptr<CWnd> m_help;
};
