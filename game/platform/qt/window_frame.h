// SPDX-License-Identifier: MIT
// Inside the Qt backend only: the parts of a window's frame that the backend makes
// itself, the menu bar and, where the window system draws none that fits, the title
// bar.
#pragma once

#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>
#include <functional>

namespace platform {

// A menu bar whose captions always stand on one line in the width it is given. The
// desktop's theme chooses the menu font (GNOME's and KDE's give 10 or 11 points),
// and with it the captions may need more than the window's width, where QMenuBar
// would fold the last ones behind an extension button. This bar keeps the theme's
// font where it fits and otherwise the largest pixel size of it that does.
class FittingMenuBar final : public QMenuBar {
 public:
  FittingMenuBar(QWidget* parent, int width);

  // Chooses the font for the captions as they are now.
  void fit();
  // Runs after every fit: the bar's height may have changed with its font.
  std::function<void()> fitted;

 protected:
  bool event(QEvent* event) override;

 private:
  bool captionsFit() const;

  int width_;
  bool fitting_ = false;
};

// A drop-down menu whose items are as wide as their captions need in the font they
// are drawn with. Under some desktop fonts (GNOME's Noto Sans CJK JP at 11 points,
// say) the style measures an item a few pixels narrower than it then draws the
// caption, and elides the caption's middle ("ゲーム…X)"): every item gets the width
// of one full-width character more than the style asks for.
class FittingMenu final : public QMenu {
 public:
  FittingMenu(const QString& title, QWidget* parent);
};

// The title bar that the window draws itself on a Wayland compositor, where Qt's
// own would offer minimise and maximise buttons that the window must not have: the
// icon, the caption and a close box. Dragging it moves the window.
class TitleBar final : public QWidget {
 public:
  static constexpr int kHeight = 26;

  explicit TitleBar(QWidget* window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QRect closeBox() const;
  bool closing_ = false;
};

// Whether the windows are on a Wayland compositor, which neither tells nor lets set
// where a top-level window stands.
bool onWayland();

}  // namespace platform
