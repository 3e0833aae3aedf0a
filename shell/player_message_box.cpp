#include "shell/player_message_box.h"

#include "platform/base/text.h"
#include "platform/gdi/resources.h"
#include "shell/strings.h"

int PlayerMessageBox(int captionId, int textId, unsigned style, Beep beep, CWnd* owner)
{
    return PlayerMessageBoxArg(captionId, textId, "%s", style, beep, owner);
}

int PlayerMessageBoxArg(int captionId, int textId, const std::string& argument, unsigned style, Beep beep,
                        CWnd* owner)
{
    if (beep == Beep::Yes)
        MessageBeep();
    return MessageBox(owner, ReplaceFirst(LoadString(textId), "%s", argument), LoadString(captionId), style);
}

int DriverErrorBox(const std::string& text, unsigned style, CWnd* owner)
{
    MessageBeep();
    return MessageBox(owner, text, LoadString(IDS_PRODUCT), style | MB_ICONEXCLAMATION);
}
