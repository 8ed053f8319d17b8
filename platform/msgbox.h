#pragma once
// Modal message boxes and the one-line input box, with the old toolkit's
// button and icon codes and answers. A lone carriage return in a prompt shows
// as a line break.
//
// Tests install a handler that answers each box instead of showing it.

#include <QString>
#include <functional>

namespace platform {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MsgBoxRequest {
    QString prompt;  // as the caller passed it (carriage returns kept)
    int style = vbOKOnly;
    QString title;
};

int MsgBox(const QString& prompt, int style, const QString& title);

// The input box: returns the text typed, or an empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {});

using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;
using InputBoxHandler = std::function<QString(const MsgBoxRequest&)>;

// Installs a handler that answers every box (empty: show real boxes again).
void setMsgBoxHandler(MsgBoxHandler handler);
void setInputBoxHandler(InputBoxHandler handler);

// The text as the box shows it: "\r\n" and lone "\r" become "\n".
QString displayText(const QString& prompt);

}  // namespace platform
