#pragma once

#include "platform/ui/message_box.h"

#include <initializer_list>
#include <string_view>

enum class Beep { No, Yes };

// Boxes whose caption and text are string resources.
int PlayerMessageBox(int captionId, int textId, unsigned style, Beep beep, CWnd* owner);
// The argument takes the place of the text's first "%s".
int PlayerMessageBoxArg(int captionId, int textId, const std::string& argument, unsigned style, Beep beep,
                        CWnd* owner);
// Each argument takes the place of the next "%s" of the text.
int PlayerMessageBoxArgs(int captionId, int textId, std::initializer_list<std::string_view> arguments,
                         unsigned style, Beep beep, CWnd* owner);
// A driver's own text under the product's name, after a beep.
int DriverErrorBox(const std::string& text, unsigned style, CWnd* owner);
