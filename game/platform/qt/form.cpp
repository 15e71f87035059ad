// SPDX-License-Identifier: MIT
#include "platform/form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "backend_objects.h"
#include "window_frame.h"

namespace platform {

namespace {

// The client area: paints the form's picture on its background colour and reports
// presses that land on no picture surface.
class ClientArea final : public QWidget {
 public:
  ClientArea(QWidget* parent, QImage image) : QWidget(parent), image_(std::move(image)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  std::function<void(QMouseEvent*)> pressed;

 protected:
  void paintEvent(QPaintEvent*) override { presentImage(this, image_); }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    // At an edge of a surface between whole ratios the surface may paint the
    // pressed device pixel: the press is the surface's.
    if (forwardPress(this, event)) return;
    lastPressed() = this;
    // Only the left, right and middle buttons press; side buttons do nothing.
    if (pressed && buttonCode(event->button()) != 0) pressed(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    forwardRelease(this, event);
  }
  // The second press of a double-click, which Qt would hand on as one more press:
  // its first press has raised MouseDown already, and nothing handles double-clicks.
  // One whose first press went to another window is a press of its own.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (firstPressElsewhere(this)) {
      mousePressEvent(event);
      return;
    }
    event->accept();
  }

 private:
  QImage image_;
};

}  // namespace

class FormWindow final : public QMainWindow {
 public:
  FormWindow(Form* form, Qt::WindowFlags flags) : QMainWindow(nullptr, flags), form_(form) {}
  void detach() { form_ = nullptr; }
  TitleBar* titleBar = nullptr;  // the window's own, on Wayland

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Closing through the system unloads the form; the form decides, so Qt must not
    // close or hide the window on its own. A disabled window doesn't close.
    event->ignore();
    if (form_ != nullptr && isEnabled()) form_->Unload();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // F10 opens the menu bar, as on Windows and in GTK and KDE programs.
    // (menuWidget, not menuBar, which would give a window without one a bar.)
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && bar != nullptr &&
        !bar->actions().isEmpty()) {
      event->accept();
      bar->setActiveAction(bar->actions().first());
      return;
    }
    if (form_ != nullptr && isEnabled() && deliverKey(*form_, *event)) {
      event->accept();
      return;
    }
    QMainWindow::keyPressEvent(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QMainWindow::resizeEvent(event);
    if (titleBar != nullptr) titleBar->setGeometry(0, 0, width(), TitleBar::kHeight);
  }

 private:
  Form* form_;
};

QMainWindow* mainWindowOf(FormWindow& window) { return &window; }

QWidget* clientAreaOf(FormWindow& window) { return window.centralWidget(); }

FormWindow* NewFormWindow(Form& form, const WindowDesign& design) {
  Qt::WindowFlags flags;
  if (design.border == BorderStyle::kNone) {
    // A Wayland compositor places a top-level window where it likes; a popup surface
    // stands where its owner says, relative to the owner's corner.
    flags = (onWayland() ? Qt::ToolTip : Qt::Tool) | Qt::FramelessWindowHint;
  } else if (onWayland()) {
    // Without a frame from the compositor or from Qt: the window draws its title bar.
    flags = Qt::Window | Qt::FramelessWindowHint;
  } else {
    flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint;
  }
  auto* window = new FormWindow(&form, flags);
  window->setWindowTitle(QString::fromUtf8(design.caption));
  if (!design.icons.empty()) {
    // QIcon reads its files when it first needs a size, not here.
    QIcon icon;
    for (const char* path : design.icons) icon.addFile(QString::fromUtf8(path));
    window->setWindowIcon(icon);
  }

  // The client area is the picture on the background colour, made once here.
  QImage background(design.clientWidth, design.clientHeight, QImage::Format_RGB32);
  background.fill(toQColor(design.backColor));
  if (design.picture != nullptr) {
    QPainter painter(&background);
    painter.drawImage(0, 0, LoadPicture(design.picture).image);
  }
  auto* client = new ClientArea(window, background);
  client->setFixedSize(design.clientWidth, design.clientHeight);
  client->pressed = [&form, window](QMouseEvent* event) {
    const QPointF at = pressedPixel(window->centralWidget(), event->position());
    FormMouseDown(form, buttonCode(event->button()), shiftCode(event->modifiers()),
                  static_cast<float>(at.x()), static_cast<float>(at.y()));
  };
  window->setCentralWidget(client);

  // The menu bar and the client area lie below the title bar.
  if (design.border == BorderStyle::kFixedSingle && onWayland()) {
    window->titleBar = new TitleBar(window);
    window->setContentsMargins(0, TitleBar::kHeight, 0, 0);
  }
  return window;
}

namespace {

// The client area keeps exactly its size below the menu bar, whatever height the
// bar's font gives it, and the window's width is the client area's; the window is
// not resizable.
void fixSize(QMainWindow* window, QSize client) {
  int above = window->contentsMargins().top();
  if (QWidget* bar = window->menuWidget()) above += bar->heightForWidth(client.width());
  window->setFixedSize(client.width(), client.height() + above);
}

}  // namespace

QMenuBar* menuBarOf(FormWindow& window) {
  if (auto* bar = dynamic_cast<FittingMenuBar*>(window.menuWidget())) return bar;
  QSize client = window.centralWidget()->size();
  auto* bar = new FittingMenuBar(&window, client.width());
  // A new font, a new height: the client area keeps its size.
  bar->fitted = [&window, client] { fixSize(&window, client); };
  window.setMenuBar(bar);
  return bar;
}

void FitFormWindow(FormWindow& window, int clientWidth, int clientHeight) {
  if (auto* bar = dynamic_cast<FittingMenuBar*>(window.menuWidget())) {
    bar->fit();
  } else {
    fixSize(&window, QSize(clientWidth, clientHeight));
  }
}

void ShowFormWindow(FormWindow& window, FormWindow* owner) {
  if (owner != nullptr) {
    // Known to the window system as the owner's transient: a click on the owner
    // doesn't raise it over this window.
    window.winId();
    owner->winId();
    window.windowHandle()->setTransientParent(owner->windowHandle());
  }
  window.show();
  window.activateWindow();
}

void DestroyFormWindow(FormWindow& window) {
  window.detach();
  const bool wasActive = window.isActiveWindow();
  window.hide();
  // Where no window manager hands the keyboard on (a bare X server), the focus of a
  // window that goes falls to the screen's root: the window still shown takes it
  // back, as the about window's closing gives it to the game on a desktop.
  if (wasActive) {
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other != &window && dynamic_cast<FormWindow*>(other) != nullptr && other->isVisible() &&
          other->isEnabled()) {
        other->activateWindow();
        break;
      }
    }
  }
  // The window may be destroyed from inside one of its own event handlers (a press on
  // the about window unloads it), so it goes once that handler has returned.
  window.deleteLater();
}

// The program's end: the window is left to Qt and raises nothing for the form.
void ReleaseFormWindow(FormWindow& window) { window.detach(); }

bool FormWindowVisible(const FormWindow& window) { return window.isVisible(); }

bool FormWindowEnabled(const FormWindow& window) { return window.isEnabled(); }

void EnableFormWindow(FormWindow& window, bool enabled) { window.setEnabled(enabled); }

float FormWindowX(const FormWindow& window) { return static_cast<float>(window.frameGeometry().x()); }

float FormWindowY(const FormWindow& window) { return static_cast<float>(window.frameGeometry().y()); }

void MoveFormWindow(FormWindow& window, float x, float y) { window.move(RoundToInt32(x), RoundToInt32(y)); }

}  // namespace platform
