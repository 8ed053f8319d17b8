#pragma once
// Keystrokes sent to the active window, as the old SendKeys statement sent
// them: each key is queued behind the events already pending and arrives
// after the caller returns (the sender never waits), at the window that has
// the focus, through that window like a typed key, so a form's key preview
// sees it before the focused control does.
//
// The game relies on: "{tab}", "{enter}" and "{ }" (Space). Braces also name
// {esc}, {up}, {down}, {left}, {right} and {bs}; any other character is sent
// as that key. Names are case-insensitive.

#include <QString>
#include <functional>

namespace platform {

// Queues the keys; false (and nothing sent) for a malformed text or an
// unknown key name. With no active window the keys are dropped, as the old
// call dropped them.
bool SendKeys(const QString& keys);

// Tests: records each text instead of sending it (empty: send again).
void setSendKeysHandler(std::function<void(const QString&)> handler);

}  // namespace platform
