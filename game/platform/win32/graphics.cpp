// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "backend_objects.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// Unpacks the bitmaps in the program's resources into 32-bit pixels and keeps them, or a plain
// colour, in memory device contexts that GDI copies between. A path becomes a resource name,
// decode checks and unpacks the resource, and PersistentImage copies the pixels into a DIB section
// that stays selected for its whole life. Both sides hold rows from the top down as 0x00RRGGBB
// words, so rows are copied unchanged. The rest converts text between UTF-8 and UTF-16, and
// coordinates between game pixels, which are window pixels at 96 DPI, and those of the window.
std::uint32_t pixelOf(Color c) {
  return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | std::uint32_t{c.blue};
}

// A little-endian field of the bytes at `at`.
template <typename T>
T field(const std::uint8_t* at) {
  T value;
  // Copied, not read through a cast pointer: a field such as the one at byte 10 needn't be aligned
  // for its type.
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Decodes the picture of a resource path: the resource holds a BMP as the art's
// generator writes it, a file header, a BITMAPINFOHEADER and uncompressed 24-bit
// rows, each padded to 4 bytes, from the bottom up (or from the top when the
// height is negative). Anything else is refused, as are rows that would run past
// the resource's end.
bool decode(const char* path, Picture& picture) {
  HRSRC resource = FindResourceW(win32::instance(), win32::resourceName(path).c_str(), RT_RCDATA);
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(win32::instance(), resource);
  const auto* bytes = static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  const std::size_t size = SizeofResource(win32::instance(), resource);
  constexpr std::size_t kFileHeader = 14;
  if (bytes == nullptr || size < kFileHeader + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M')
    return false;
  const auto offset = field<std::uint32_t>(bytes + 10);
  BITMAPINFOHEADER info;
  std::memcpy(&info, bytes + kFileHeader, sizeof info);
  const bool topDown = info.biHeight < 0;
  const std::int64_t width = info.biWidth;
  // Widened before the sign changes, since the lowest 32-bit height has no positive counterpart in
  // 32 bits.
  const std::int64_t height = topDown ? -std::int64_t{info.biHeight} : std::int64_t{info.biHeight};
  if (info.biSize < sizeof info || info.biPlanes != 1 || info.biBitCount != 24 ||
      info.biCompression != BI_RGB || width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return false;
  // Rounds the row up to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // The offset is tested first so that the unsigned subtraction can't wrap; dividing what is left
  // by the stride then counts the whole rows present.
  if (offset > size || (size - offset) / stride < static_cast<std::size_t>(height)) return false;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
  for (int y = 0; y < picture.height; ++y) {
    // In a bottom-up file of 10 rows, row 0 of the picture is stored row 9.
    const int stored = topDown ? y : picture.height - 1 - y;
    const std::uint8_t* row = bytes + offset + std::size_t(stored) * stride;
    std::uint32_t* out = picture.pixels.data() + std::size_t(y) * std::size_t(picture.width);
    // Blue, green, red: the bytes of a 0x00RRGGBB word from its low end.
    for (int x = 0; x < picture.width; ++x, row += 3)
      out[x] = std::uint32_t{row[0]} | (std::uint32_t{row[1]} << 8) | (std::uint32_t{row[2]} << 16);
  }
  return true;
}

}  // namespace

namespace win32 {

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

std::wstring widen(const char* utf8) {
  if (utf8 == nullptr || *utf8 == '\0') return {};
  // A length of -1 makes the count include the closing null: "abc" gives 4, and the resize below
  // drops the null again. A failed conversion gives 0 and ends as an empty string.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(std::max(length, 1)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
  text.resize(static_cast<std::size_t>(std::max(length - 1, 0)));
  return text;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  // Counts the null as widen does. The text is read up to its first null, so anything after an
  // embedded one is lost.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(length, 1)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(std::max(length - 1, 0)));
  return utf8;
}

// Uses the window's own DPI where the system can tell it, otherwise the screen's. The result is at
// least 96, so the game is never scaled below its own size.
int dpiFor(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = systemFunction<GetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
  int dpi = 0;
  if (dpiForWindow != nullptr && window != nullptr) dpi = static_cast<int>(dpiForWindow(window));
  if (dpi <= 0) {
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return std::max(96, dpi);
}

namespace {
// Rounds down where C++ division rounds towards zero: -1 / 96 gives -1, not 0, so a point just
// left of the origin doesn't land on pixel 0.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
}  // namespace

// Rounds up: at 144 DPI, game 3 is 4.5 window pixels and gives (432 + 95) / 96, which is 5.
int toWindow(int game, int dpi) { return static_cast<int>(floorDivide(std::int64_t{game} * dpi + 95, 96)); }

// Rounds down, which undoes toWindow at 96 DPI or more: at 144 DPI, window 5 gives 480 / 144,
// which is 3 again.
int toGame(int window, int dpi) { return static_cast<int>(floorDivide(std::int64_t{window} * 96, dpi)); }

float pressAt(int window, int dpi) {
  // At whole multiples of 96 DPI the fraction is kept: window 5 at 192 DPI is 2.5.
  if (dpi % 96 == 0) return static_cast<float>(window) / static_cast<float>(dpi / 96);
  return static_cast<float>(toGame(window, dpi));
}

// For example, ":/art/tile-1.png" becomes "ART_TILE_1".
std::wstring resourceName(const char* path) {
  std::string_view rest(path);
  if (rest.starts_with(":/")) rest.remove_prefix(2);
  if (rest.ends_with(".png")) rest.remove_suffix(4);
  std::wstring name;
  for (char c : rest) {
    if (c >= 'a' && c <= 'z') {
      name += static_cast<wchar_t>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += static_cast<wchar_t>(c);
    } else {
      name += L'_';
    }
  }
  return name;
}

BITMAPINFO topDownBitmap(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace win32

std::shared_ptr<const Picture> DecodePicture(const char* path) {
  auto decoded = std::make_shared<Picture>();
  if (!decode(path, *decoded)) return nullptr;
  return decoded;
}

PersistentImage::PersistentImage(int imageWidth, int imageHeight, Color background, const char* picture)
    : width(std::max(imageWidth, 1)), height(std::max(imageHeight, 1)) {
  BITMAPINFO info = win32::topDownBitmap(width, height);
  void* pixels = nullptr;
  bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  dc = CreateCompatibleDC(nullptr);
  if (bitmap == nullptr || dc == nullptr || pixels == nullptr)
    RaiseError(win32::kOutOfMemory, "Cannot create a persistent image");
  // The bitmap that was selected before is kept because the destructor must put it back: GDI
  // doesn't delete a bitmap that is still selected.
  previous = SelectObject(dc, bitmap);
  bits = static_cast<std::uint32_t*>(pixels);
  std::fill(bits, bits + std::size_t(width) * std::size_t(height), pixelOf(background));
  if (picture != nullptr) {
    const Picture& source = LoadPicture(picture);
    // Only the overlap is copied, from the top left corner: a larger picture is cut off, a smaller
    // one leaves the background to its right and below.
    const int columns = std::min(width, source.width);
    for (int y = 0; y < std::min(height, source.height); ++y)
      std::memcpy(bits + std::size_t(y) * std::size_t(width),
                  source.pixels.data() + std::size_t(y) * source.width, std::size_t(columns) * 4);
  }
}

PersistentImage::~PersistentImage() {
  if (dc != nullptr) {
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
}

std::int32_t CopyBlock(HDC to, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       HDC from, std::int32_t fromX, std::int32_t fromY) {
  // gdi32's own, between the DIB sections of two persistent images.
  return ::BitBlt(to, x, y, width, height, from, fromX, fromY, static_cast<DWORD>(platform::SRCCOPY)) != FALSE
             ? 1
             : 0;
}

}  // namespace platform
