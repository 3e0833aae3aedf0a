#include "fileplayer/file_app.h"

#include "fileplayer/strings.h"
#include "platform/desktop/messaging.h"
#include "protocol/player_messages.h"

#include <filesystem>

namespace {

// The path is in the running copy's queue by then, even if that copy is busy or frozen.
constexpr std::chrono::seconds kHandOverPatience{3};

// The running copy has a working folder of its own.
std::string MakeAbsolute(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute;
    // ".." stays, since behind a symbolic link it does not undo the step before it.
    for (const auto& step : std::filesystem::absolute(path, error))
        if (step != ".")
            absolute /= step;
    return error ? path : absolute.string();
}

} // namespace

CFilePlayerApp::CFilePlayerApp(const std::string& name, const char* className)
    : CPlayerApp(name, name + ".ini", "FILE"), m_className(className)
{
    AddFilePlayerStrings();
}

bool CFilePlayerApp::InitInstance()
{
    const WindowHandle running = ActivateRunningCopy(m_className);
    const Message openFile{.window = running, .id = PM_OPENFILE, .text = MakeAbsolute(m_lpCmdLine)};
    if (running) {
        if (!m_lpCmdLine.empty())
            desktop::SendMessage(openFile, kHandOverPatience);
        return false;
    }
    CWnd& player = AdoptMainWindow(CreatePlayer());
    if (m_nCmdShow != SW_HIDE)
        player.ShowWindow(SW_SHOW);
    if (!m_lpCmdLine.empty())
        player.SendMessage(openFile);
    return true;
}
