#include "form.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "graphics_p.h"
#include "runtime.h"

namespace platform {

namespace {

int loadedForms = 0;

// The client area: paints the form's picture on its background colour and reports
// presses that land on no picture surface.
class ClientArea final : public QWidget {
 public:
  ClientArea(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  std::function<void(QMouseEvent*)> pressed;

 protected:
  void paintEvent(QPaintEvent*) override { presentImage(this, image_); }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (pressed) pressed(event);
  }

 private:
  QImage image_;
};

}  // namespace

class FormWindow final : public QMainWindow {
 public:
  FormWindow(Form* form, Qt::WindowFlags flags) : QMainWindow(nullptr, flags), form_(form) {}
  void detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Closing through the system unloads the form; the form decides, so Qt must not
    // close or hide the window on its own. A disabled window doesn't close.
    event->ignore();
    if (form_ != nullptr && isEnabled()) form_->Unload();
  }

 private:
  Form* form_;
};

Form::Form(const FormDesign& design)
    : caption_(design.caption),
      border_(design.border),
      clientWidth_(design.clientWidth),
      clientHeight_(design.clientHeight),
      backColor_(design.backColor),
      picture_(design.picture),
      icons_(design.icons) {}

Form::~Form() {
  if (window_ != nullptr) {
    window_->detach();
    pictureBoxes_.clear();
    menuItems_.clear();
  }
}

void Form::Load() {
  if (window_ != nullptr) return;

  const Qt::WindowFlags flags = border_ == BorderStyle::kNone
                                    ? Qt::Tool | Qt::FramelessWindowHint
                                    : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  window_ = new FormWindow(this, flags);
  window_->setWindowTitle(QString::fromUtf8(caption_));
  if (!icons_.empty()) {
    // QIcon reads its files when it first needs a size, not here.
    QIcon icon;
    for (const char* path : icons_) icon.addFile(QString::fromUtf8(path));
    window_->setWindowIcon(icon);
  }

  // The client area is the picture on the background colour, made once here.
  QImage background(clientWidth_, clientHeight_, QImage::Format_RGB32);
  background.fill(toQColor(backColor_));
  if (picture_ != nullptr) {
    QPainter painter(&background);
    painter.drawImage(0, 0, Picture(picture_));
  }
  auto* client = new ClientArea(window_, background);
  client->setFixedSize(clientWidth_, clientHeight_);
  client->pressed = [this](QMouseEvent* event) {
    mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
              static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
  };
  window_->setCentralWidget(client);

  CreateControls();

  // The client area keeps exactly its size below the menu bar; the window is not
  // resizable.
  const int menuHeight = window_->menuWidget() != nullptr ? window_->menuWidget()->sizeHint().height() : 0;
  window_->setFixedSize(clientWidth_, clientHeight_ + menuHeight);

  ++loadedForms;
  Form_Load();
}

void Form::Show(const Form* owner) {
  Load();
  if (owner != nullptr && owner->window_ != nullptr) {
    // Known to the window system as the owner's transient: a click on the owner
    // doesn't raise it over this window.
    window_->winId();
    owner->window_->winId();
    window_->windowHandle()->setTransientParent(owner->window_->windowHandle());
  }
  window_->show();
  window_->activateWindow();
}

void Form::Unload() {
  if (window_ == nullptr) return;
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || window_ == nullptr) return;
  destroy();
  if (--loadedForms == 0) QCoreApplication::exit(0);
}

void Form::destroy() {
  FormWindow* window = window_;
  window_ = nullptr;
  window->detach();
  window->hide();
  pictureBoxes_.clear();
  menuItems_.clear();
  for (MenuArray* array : menuArrays_) array->items_.clear();
  menuArrays_.clear();
  // The window may be destroyed from inside one of its own event handlers (a press on
  // the about window unloads it), so it goes once that handler has returned.
  window->deleteLater();
}

bool Form::Visible() const { return window_ != nullptr && window_->isVisible(); }

bool Form::Enabled() const { return window_ != nullptr && window_->isEnabled(); }

void Form::SetEnabled(bool enabled) {
  if (window_ != nullptr) window_->setEnabled(enabled);
}

float Form::Left() const { return window_ != nullptr ? window_->frameGeometry().x() * kTwipsPerPixel : 0.0f; }

float Form::Top() const { return window_ != nullptr ? window_->frameGeometry().y() * kTwipsPerPixel : 0.0f; }

void Form::SetLeft(float twips) {
  if (window_ == nullptr) return;
  window_->move(RoundToInt32(twips / kTwipsPerPixel), window_->frameGeometry().y());
}

void Form::SetTop(float twips) {
  if (window_ == nullptr) return;
  window_->move(window_->frameGeometry().x(), RoundToInt32(twips / kTwipsPerPixel));
}

QWidget* Form::Window() const { return window_; }

PictureBox* Form::AddPictureBox(const PictureBoxDesign& design, PictureBox* parent) {
  QWidget* parentWidget = parent != nullptr ? parent->Widget() : window_->centralWidget();
  pictureBoxes_.push_back(std::make_unique<PictureBox>(design, parentWidget));
  return pictureBoxes_.back().get();
}

MenuItem* Form::AddMenu(MenuItem* parent, const char* caption, std::function<void()> click) {
  auto* action = new QAction(QString::fromUtf8(caption), window_);
  menuItems_.push_back(std::make_unique<MenuItem>(action, window_, std::move(click)));
  MenuItem* item = menuItems_.back().get();
  if (parent != nullptr) {
    parent->Submenu()->addAction(action);
  } else {
    // An item of the menu bar itself opens a submenu.
    item->Submenu();
    window_->menuBar()->addAction(action);
  }
  return item;
}

MenuItem* Form::AddMenu(MenuItem* parent, const char* caption, MenuArray& array) {
  if (array.items_.empty()) menuArrays_.push_back(&array);
  const auto index = static_cast<std::int16_t>(array.items_.size());
  MenuItem* item = AddMenu(parent, caption, [&array, index] {
    std::int16_t Index = index;
    if (array.click_) array.click_(Index);
  });
  array.items_.push_back(item);
  return item;
}

void Form::AddSeparator(MenuItem* parent) { parent->Submenu()->addSeparator(); }

void Form::mouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
  Form_MouseDown(button, shift, x, y);
}

}  // namespace platform
