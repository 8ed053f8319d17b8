/*
 * Checks virtualKeyCode, which turns a Qt key event into a numeric key code, and shiftState, which
 * folds the modifiers into a small sum of bits. Each KeyCase builds one event from a Qt key,
 * modifiers, text and scan code, and gives the code expected back. The cases cover letters,
 * digits, keypad keys with Num Lock on and off, function keys and the named keys. The native
 * virtual key and native modifiers stay 0, so the code can come only from the key, the text and
 * the scan code.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/keys.h"

using platform::shiftState;
using platform::virtualKeyCode;

namespace {

struct KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // What the key types; this may differ from the key itself, as with keypad End typing "1".
    const char* text;
    // Native scan code, with 0 where the case gives no key position.
    quint32 scanCode;
    int vk;
};

// gtest prints this label for a failing case instead of the raw fields.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.what;
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

class VirtualKey : public ::testing::TestWithParam<KeyCase> {};

}  // namespace

TEST_P(VirtualKey, FromAQtKeyEvent) {
    const KeyCase& c = GetParam();
    // The arguments after the modifiers are the scan code, the native virtual key, the native
    // modifiers and then the text.
    const QKeyEvent ev(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0,
                       QString::fromUtf8(c.text));
    EXPECT_EQ(virtualKeyCode(ev), c.vk);
}

// Letters keep their code whatever Shift or Ctrl makes them type, so Ctrl+Q's control character
// still gives 81. Keypad digits count from 96 (keypad 5 is 96 + 5 = 101), and function keys count
// from 112 (F12 is 112 + 11 = 123). Backtab gives Tab's 9, and keypad Enter gives Enter's 13. A
// symbol with scan code 0 has no key position to go by and gives 0. Test names use the case index,
// since the labels hold spaces and signs.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKey,
    ::testing::Values(KeyCase{"a", Qt::Key_A, kNone, "a", 0, 65},
                      KeyCase{"Shift+Z", Qt::Key_Z, Qt::ShiftModifier, "Z", 0, 90},
                      KeyCase{"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, "\x11", 0, 81},
                      KeyCase{"0", Qt::Key_0, kNone, "0", 0, 48},
                      KeyCase{"9", Qt::Key_9, kNone, "9", 0, 57},
                      // Shift on the digit row gives a symbol; the key's place still says "1".
                      KeyCase{"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!", 10, 49},
                      KeyCase{"Shift+0", Qt::Key_ParenRight, Qt::ShiftModifier, ")", 19, 48},
                      // A layout without Latin letters: the key in A's place is A.
                      KeyCase{"Cyrillic ef", 0x0424, kNone, "\xd1\x84", 38, 65},
                      KeyCase{"symbol, no place", Qt::Key_Exclam, Qt::ShiftModifier, "!", 0, 0},
                      KeyCase{"Left", Qt::Key_Left, kNone, "", 0, 37},
                      KeyCase{"Up", Qt::Key_Up, kNone, "", 0, 38},
                      KeyCase{"Right", Qt::Key_Right, kNone, "", 0, 39},
                      KeyCase{"Down", Qt::Key_Down, kNone, "", 0, 40},
                      // Keypad, Num Lock on.
                      KeyCase{"keypad 0", Qt::Key_0, kPad, "0", 90, 96},
                      KeyCase{"keypad 5", Qt::Key_5, kPad, "5", 84, 101},
                      KeyCase{"keypad 9", Qt::Key_9, kPad, "9", 81, 105},
                      KeyCase{"keypad digit text on another key", Qt::Key_End, kPad, "1", 87, 97},
                      KeyCase{"keypad *", Qt::Key_Asterisk, kPad, "*", 63, 106},
                      KeyCase{"keypad decimal", Qt::Key_Period, kPad, ".", 91, 110},
                      KeyCase{"keypad Enter", Qt::Key_Enter, kPad, "\r", 104, 13},
                      // Keypad, Num Lock off: the navigation codes.
                      KeyCase{"keypad End", Qt::Key_End, kPad, "", 87, 35},
                      KeyCase{"keypad Down", Qt::Key_Down, kPad, "", 88, 40},
                      KeyCase{"keypad Left", Qt::Key_Left, kPad, "", 83, 37},
                      KeyCase{"keypad 5 off", Qt::Key_Clear, kPad, "", 84, 12},
                      KeyCase{"keypad Home", Qt::Key_Home, kPad, "", 79, 36},
                      KeyCase{"keypad PageUp", Qt::Key_PageUp, kPad, "", 81, 33},
                      KeyCase{"keypad Insert", Qt::Key_Insert, kPad, "", 90, 45},
                      KeyCase{"keypad Delete", Qt::Key_Delete, kPad, "", 91, 46},
                      KeyCase{"F1", Qt::Key_F1, kNone, "", 0, 112},
                      KeyCase{"F3", Qt::Key_F3, kNone, "", 0, 114},
                      KeyCase{"F6", Qt::Key_F6, kNone, "", 0, 117},
                      KeyCase{"F12", Qt::Key_F12, kNone, "", 0, 123},
                      KeyCase{"Esc", Qt::Key_Escape, kNone, "\x1b", 9, 27},
                      KeyCase{"Tab", Qt::Key_Tab, kNone, "\t", 23, 9},
                      KeyCase{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", 23, 9},
                      KeyCase{"Enter", Qt::Key_Return, kNone, "\r", 36, 13},
                      KeyCase{"Space", Qt::Key_Space, kNone, " ", 65, 32},
                      KeyCase{"Shift", Qt::Key_Shift, Qt::ShiftModifier, "", 50, 16},
                      KeyCase{"Insert", Qt::Key_Insert, kNone, "", 118, 45},
                      KeyCase{"Delete", Qt::Key_Delete, kNone, "", 119, 46},
                      KeyCase{"End", Qt::Key_End, kNone, "", 115, 35}),
    [](const auto& info) { return "key" + std::to_string(info.index); });

// Shift, Ctrl and Alt add 1, 2 and 4, so all three together give 7.
TEST(ShiftState, AddsShiftCtrlAndAlt) {
    EXPECT_EQ(shiftState(Qt::NoModifier), 0);
    EXPECT_EQ(shiftState(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftState(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftState(Qt::AltModifier), 4);
    EXPECT_EQ(shiftState(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    // The keypad flag is no shift.
    EXPECT_EQ(shiftState(Qt::KeypadModifier | Qt::ShiftModifier), 1);
}
