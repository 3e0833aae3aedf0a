/*
 * Fills string resources with arguments and shows them in a message box; the PlayerMessageBox
 * variants all end in PlayerMessageBoxArgs, while DriverErrorBox takes finished text.
 */
#include "shell/player_message_box.h"

#include "platform/base/text.h"
#include "platform/gdi/resources.h"
#include "shell/strings.h"

int PlayerMessageBox(int captionId, int textId, unsigned style, Beep beep, CWnd* owner)
{
    // The first "%s" is replaced by itself, so a text that contains one is shown unchanged.
    return PlayerMessageBoxArg(captionId, textId, "%s", style, beep, owner);
}

int PlayerMessageBoxArg(int captionId, int textId, const std::string& argument, unsigned style, Beep beep,
                        CWnd* owner)
{
    return PlayerMessageBoxArgs(captionId, textId, {argument}, style, beep, owner);
}

int PlayerMessageBoxArgs(int captionId, int textId, std::initializer_list<std::string_view> arguments,
                         unsigned style, Beep beep, CWnd* owner)
{
    std::string text = LoadString(textId);
    std::size_t at = 0;
    // An argument that holds a "%s" of its own is left as it is.
    for (const std::string_view argument : arguments) {
        // Arguments left over when the text has no more "%s" are dropped; a "%s" left over without
        // an argument stays in the text.
        if (at = text.find("%s", at); at == text.npos)
            break;
        text.replace(at, 2, argument);
        // "Copy %s to %s" with "a%s" and "b" gives "Copy a%s to b", because the search goes on
        // behind the inserted text.
        at += argument.size();
    }
    if (beep == Beep::Yes)
        MessageBeep();
    return MessageBox(owner, text, LoadString(captionId), style);
}

int DriverErrorBox(const std::string& text, unsigned style, CWnd* owner)
{
    MessageBeep();
    return MessageBox(owner, text, LoadString(IDS_PRODUCT), style | MB_ICONEXCLAMATION);
}
