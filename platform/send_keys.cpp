/*
 * Parses a keystroke text into key codes with their text, then posts a press and a release for
 * each stroke to the focused window unless a test handler takes the text; a malformed text sends
 * nothing.
 */
#include "platform/send_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Stroke {
    int key;
    QString text;
};

std::function<void(const QString&)>& handlerSlot() {
    static std::function<void(const QString&)> h;
    return h;
}

bool namedKey(const QString& name, Stroke& out) {
    static const std::pair<const char*, Stroke> kNames[] = {
        {"tab", {Qt::Key_Tab, QStringLiteral("\t")}},
        {"enter", {Qt::Key_Return, QStringLiteral("\r")}},
        {" ", {Qt::Key_Space, QStringLiteral(" ")}},
        {"esc", {Qt::Key_Escape, QString(QChar(27))}},
        {"up", {Qt::Key_Up, {}}},
        {"down", {Qt::Key_Down, {}}},
        {"left", {Qt::Key_Left, {}}},
        {"right", {Qt::Key_Right, {}}},
        {"bs", {Qt::Key_Backspace, QStringLiteral("\b")}},
    };
    const QString lower = name.toLower();
    for (const auto& [n, stroke] : kNames) {
        if (lower == QLatin1String(n)) {
            out = stroke;
            return true;
        }
    }
    return false;
}

Stroke plainKey(QChar c) {
    const QChar upper = c.toUpper();
    // Letters become their upper-case code, which is also Qt's letter key code: 'a' gives Key_A
    // (0x41) with the text "a".
    int key = upper.unicode();
    if (c == QLatin1Char(' ')) key = Qt::Key_Space;
    return {key, QString(c)};
}

bool parse(const QString& keys, std::vector<Stroke>& out) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        // A closing brace outside a name is malformed: "a}b" fails.
        if (c == QLatin1Char('}')) return false;
        if (c != QLatin1Char('{')) {
            out.push_back(plainKey(c));
            continue;
        }
        // "{ }" holds a space, and "{}}" would hold a brace: the name runs to
        // the first closing brace after at least one character.
        const qsizetype close = keys.indexOf(QLatin1Char('}'), i + 2);
        if (close < 0) return false;
        Stroke s;
        // For "{TAB}x", close is 4, the name "TAB" matches case-insensitively, and i jumps to 4 so
        // the loop resumes at "x".
        if (!namedKey(keys.mid(i + 1, close - i - 1), s)) return false;
        out.push_back(s);
        i = close;
    }
    return true;
}

}  // namespace

bool SendKeys(const QString& keys) {
    std::vector<Stroke> strokes;
    if (!parse(keys, strokes)) return false;
    // Tests get the original text, and only once it has parsed.
    if (auto& h = handlerSlot()) {
        h(keys);
        return true;
    }
    QWindow* target = QGuiApplication::focusWindow();
    // With no focused window the keys are dropped, yet the call still reports success.
    if (!target) return true;
    for (const Stroke& s : strokes) {
        // The events are posted, not sent, so they queue behind pending events; Qt owns and
        // deletes each posted event.
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, s.key, Qt::NoModifier, s.text));
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyRelease, s.key, Qt::NoModifier, s.text));
    }
    return true;
}

void setSendKeysHandler(std::function<void(const QString&)> handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace platform
