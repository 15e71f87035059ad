// SPDX-License-Identifier: MIT
// A picture surface: a rectangle of a window with its own persistent image. The
// image starts as the surface's picture on its background colour, receives all
// drawing through its hDC, also while the surface is hidden, and is what the surface
// shows whenever it is painted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics.h"

namespace platform {

// Completed by each backend (backend.h declares what a backend defines).
class FormWindow;
class Surface;
struct PersistentImage;

struct PictureBoxDesign {
  // Position of the top-left corner in the parent's client area, and the outer size,
  // in pixels. The surface has no border, so its client area is its full size.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Color backColor{255, 255, 255};
  const char* picture = nullptr;  // resource path, drawn at the top-left corner
  bool visible = true;
};

// Mouse buttons and shift keys as a press hands them on.
inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;
inline constexpr std::int16_t kShiftMask = 1;
inline constexpr std::int16_t kCtrlMask = 2;
inline constexpr std::int16_t kAltMask = 4;

using MouseHandler = std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)>;

class PictureBox {
 public:
  // A surface of `window`, on its client area or, given a `parent`, on that surface.
  PictureBox(const PictureBoxDesign& design, FormWindow& window, PictureBox* parent);
  ~PictureBox();
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;

  HDC hDC();
  // Repaints the surface from its persistent image at once.
  void Refresh();
  bool Visible() const;
  void SetVisible(bool visible);

  // A press of any mouse button, X and Y in pixels of the surface.
  MouseHandler MouseDown;
  // A press and release of a mouse button over the surface.
  std::function<void()> Click;

 private:
  friend void SurfaceGone(PictureBox& box);
  friend Surface* SurfaceOf(const PictureBox& box);
  // The backend makes the image and lets it go (backend.h).
  struct ImageDeleter {
    void operator()(PersistentImage* image) const;
  };
  std::unique_ptr<PersistentImage, ImageDeleter> image_;
  Surface* surface_ = nullptr;  // owned by the window; cleared when either side goes
};

}  // namespace platform
