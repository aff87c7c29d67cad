// Key codes: one table between the kit's codes and Qt's keys.
#include <QString>

#include "ui/kit/kit_internal.h"

namespace kit::detail {

namespace {

// Translates keys in both directions: key_code turns a Qt key press into a kit code, and qt_key_of
// turns a kit code into a Qt key. Both compute the function keys and search one shared table for
// the other named keys.
struct KeyPair {
  int code;
  int qt;
};

// The first match wins, so K_ENTER translates back to Key_Return, not Key_Enter.
constexpr KeyPair kKeys[] = {
    {K_ENTER, Qt::Key_Return},  {K_ENTER, Qt::Key_Enter},       {K_ESC, Qt::Key_Escape},
    {K_BACKSPACE, Qt::Key_Backspace}, {K_TAB, Qt::Key_Tab},     {K_DEL, Qt::Key_Delete},
    {K_INS, Qt::Key_Insert},    {K_UP, Qt::Key_Up},             {K_DOWN, Qt::Key_Down},
    {K_LEFT, Qt::Key_Left},     {K_RIGHT, Qt::Key_Right},       {K_PAGE_UP, Qt::Key_PageUp},
    {K_PAGE_DOWN, Qt::Key_PageDown}, {K_LINE_HOME, Qt::Key_Home}, {K_LINE_END, Qt::Key_End},
    {K_HELP, Qt::Key_Help},
};

}  // namespace

int key_code(int qt_key, int modifiers, const QString& text) {
  bool control = modifiers & Qt::ControlModifier;
  // Both ranges are contiguous: F5 is 331 + 4 = 335.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return K_F1 + (qt_key - Qt::Key_F1);
  // Ctrl+Home and Ctrl+End go to the start and end of the whole text.
  if (control && qt_key == Qt::Key_Home) return K_HOME;
  if (control && qt_key == Qt::Key_End) return K_END;
  for (const KeyPair& k : kKeys)
    if (k.qt == qt_key) return k.code;
  // Control characters: Ctrl+C gives 3.
  if (control && qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key - Qt::Key_A + 1;
  if (text.size() == 1 && text[0].unicode() < 256) return text[0].unicode();
  return 0;
}

int qt_key_of(int code) {
  if (code >= K_F1 && code <= K_F12) return Qt::Key_F1 + (code - K_F1);
  // The same key as for K_LINE_HOME; the result does not carry the Control modifier.
  if (code == K_HOME) return Qt::Key_Home;
  if (code == K_END) return Qt::Key_End;
  for (const KeyPair& k : kKeys)
    if (k.code == code) return k.qt;
  // Qt numbers letter keys by their capitals.
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  return code > ' ' && code < K_DEL ? code : Qt::Key_unknown;
}

}  // namespace kit::detail
