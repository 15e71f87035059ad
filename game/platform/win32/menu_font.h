// SPDX-License-Identifier: MIT
// Menu captions that the system's menu font can't show. The menu font is the
// system's, one for every program; where it has no glyphs for a caption and no
// font linked to it has them (an ordinary Wine prefix, whose UI fonts are Latin
// only), the item is drawn by the window itself in a font of the system that has
// Japanese glyphs. Its text stays the item's, so the access keys, the captions the
// menu reports and the check marks are the system's as before.
#pragma once

#include <string>

#include "windows_api.h"

namespace platform::win32 {

// After the item at `position` of `menu`, on `window`'s menu bar or in one of its
// submenus, was given `caption`: draws it in a font that shows it, if the menu font
// doesn't.
void keepCaptionReadable(HWND window, HMENU menu, UINT position, const std::wstring& caption);

}  // namespace platform::win32
