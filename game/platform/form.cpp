// SPDX-License-Identifier: MIT
// What a window does the same on every backend: the order of loading, the unload
// handler's say, the count of loaded windows, positions in twips and the controls'
// bookkeeping. The window itself is the backend's.
#include "form.h"

#include "backend.h"
#include "runtime.h"

namespace platform {

namespace {

int loadedForms = 0;

}  // namespace

Form::Form(const FormDesign& design)
    : caption_(design.caption),
      border_(design.border),
      clientWidth_(design.clientWidth),
      clientHeight_(design.clientHeight),
      backColor_(design.backColor),
      picture_(design.picture),
      icons_(design.icons) {}

void Form::Load() {
  if (window_ != nullptr) return;
  createWindow();
  CreateControls();
  fixWindowSize();
  ++loadedForms;
  Form_Load();
}

void Form::Unload() {
  if (window_ == nullptr) return;
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || window_ == nullptr) return;
  destroy();
  if (--loadedForms == 0) ExitEventLoop(0);
}

void Form::destroy() {
  pictureBoxes_.clear();
  menuItems_.clear();
  for (MenuArray* array : menuArrays_) array->items_.clear();
  menuArrays_.clear();
  destroyWindow();
  window_ = nullptr;
}

float Form::Left() const { return window_ != nullptr ? outerX() * kTwipsPerPixel : 0.0f; }

float Form::Top() const { return window_ != nullptr ? outerY() * kTwipsPerPixel : 0.0f; }

void Form::SetLeft(float twips) {
  if (window_ != nullptr) moveOuter(twips / kTwipsPerPixel, outerY());
}

void Form::SetTop(float twips) {
  if (window_ != nullptr) moveOuter(outerX(), twips / kTwipsPerPixel);
}

PictureBox* Form::AddPictureBox(const PictureBoxDesign& design, PictureBox* parent) {
  pictureBoxes_.push_back(std::make_unique<PictureBox>(design, *window_, parent));
  return pictureBoxes_.back().get();
}

MenuItem* Form::AddMenu(MenuItem* parent, const char* caption, std::function<void()> click) {
  menuItems_.push_back(std::make_unique<MenuItem>(*window_, parent, caption, std::move(click)));
  return menuItems_.back().get();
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

void Form::AddSeparator(MenuItem* parent) { parent->AddSeparator(); }

void Form::mouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
  Form_MouseDown(button, shift, x, y);
}

void MenuItem::triggered() {
  if (click_) click_();
}

}  // namespace platform
