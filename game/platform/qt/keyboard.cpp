// SPDX-License-Identifier: MIT
// Keys for the form: Qt's key events in the codes of form.h.
#include <QKeyEvent>

#include "backend_objects.h"

namespace platform {

namespace {

// Translates Qt's key events into the form's key codes and hands them on with the shift state;
// code 0 marks a key the form has no code for.
std::int16_t keyCode(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  // Keypad 7 gives kKeyNumpad0 + 7, the 7 above the letters kKey0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<std::int16_t>((keypad ? kKeyNumpad0 : kKey0) + (key - Qt::Key_0));
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::int16_t>(key);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyReturn;
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Right:
      return kKeyRight;
    case Qt::Key_Down:
      return kKeyDown;
    default:
      return 0;
  }
}

}  // namespace

bool deliverKey(Form& form, const QKeyEvent& event) {
  const std::int16_t code = keyCode(event);
  if (code == 0) return false;
  // Auto-repeats of a held key raise no further FormKeyDown, yet still return true as a known key.
  if (!event.isAutoRepeat()) FormKeyDown(form, code, shiftCode(event.modifiers()));
  return true;
}

}  // namespace platform
