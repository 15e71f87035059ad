// SPDX-License-Identifier: MIT
// What a screen reader is told (accessibility.h): not yet exposed by this backend,
// which keeps nothing of it.
#include "platform/accessibility.h"

namespace platform {

void SetAccessibleTable(PictureBox& /*box*/, AccessibleTable /*table*/) {}
void SetAccessibleFocus(PictureBox& /*box*/, int /*column*/, int /*row*/) {}
void AccessibleCellsChanged(PictureBox& /*box*/) {}
void SetAccessibleDescription(Form& /*form*/, const char* /*text*/) {}
void Announce(Form& /*form*/, const std::string& /*text*/) {}

}  // namespace platform
