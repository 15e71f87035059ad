// SPDX-License-Identifier: MIT
// What a window does the same on every backend: the order of loading, the unload
// handler's say, the count of loaded windows, positions in twips and the controls'
// bookkeeping. The window itself is the backend's.
#include "form.h"

#include "backend.h"

namespace platform {

namespace {

// Takes a form from its design to a window and back: Load makes the window and its controls, then
// runs Form_Load; Unload asks Form_Unload, then tears everything down, leaving the form ready for
// another Load. A null window_ means not loaded, and the state queries then answer false or 0. The
// count rises in Load and falls in Unload, where reaching zero ends the event loop.
int loadedForms = 0;

}  // namespace

// The icon list is copied into a vector because an initializer_list doesn't own its elements; the
// strings stay bare pointers and must outlive the form.
Form::Form(const FormDesign& design)
    : design_{.caption = design.caption,
              .border = design.border,
              .clientWidth = design.clientWidth,
              .clientHeight = design.clientHeight,
              .backColor = design.backColor,
              .picture = design.picture,
              .icons = design.icons} {}

Form::~Form() {
  // The program's end: the window may stay on the screen, but raises nothing for the
  // form any more.
  if (window_ == nullptr) return;
  // menuArrays_ is left alone: arrays that are members of a derived form are already destroyed
  // here.
  pictureBoxes_.clear();
  menuItems_.clear();
  FormWindow* window = window_;
  window_ = nullptr;
  ReleaseFormWindow(*window);
}

void Form::Load() {
  if (window_ != nullptr) return;
  window_ = NewFormWindow(*this, design_);
  CreateControls();
  FitFormWindow(*window_, design_.clientWidth, design_.clientHeight);
  // Counted before Form_Load, so an Unload from inside it balances, say 1 to 2 to 1.
  ++loadedForms;
  Form_Load();
}

void Form::Show(const Form* owner) {
  Load();
  // Form_Load may have unloaded it again.
  if (window_ == nullptr) return;
  ShowFormWindow(*window_, owner != nullptr ? owner->window_ : nullptr);
}

void Form::Unload() {
  if (window_ == nullptr) return;
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  // Form_Unload may itself have unloaded the form; going on would dereference null and lower the
  // count twice.
  if (cancel != 0 || window_ == nullptr) return;
  destroy();
  if (--loadedForms == 0) ExitEventLoop(0);
}

void Form::destroy() {
  pictureBoxes_.clear();
  menuItems_.clear();
  // The arrays hold bare pointers to the items just deleted; emptying them also makes the next
  // Load number from 0.
  for (MenuArray* array : menuArrays_) array->items_.clear();
  menuArrays_.clear();
  DestroyFormWindow(*window_);
  window_ = nullptr;
}

bool Form::Visible() const { return window_ != nullptr && FormWindowVisible(*window_); }

bool Form::Enabled() const { return window_ != nullptr && FormWindowEnabled(*window_); }

void Form::SetEnabled(bool enabled) {
  if (window_ != nullptr) EnableFormWindow(*window_, enabled);
}

float Form::Left() const { return window_ != nullptr ? FormWindowX(*window_) * kTwipsPerPixel : 0.0f; }

float Form::Top() const { return window_ != nullptr ? FormWindowY(*window_) * kTwipsPerPixel : 0.0f; }

// 1500 twips become pixel 100; the top is read back so that it stays.
void Form::SetLeft(float twips) {
  if (window_ != nullptr) MoveFormWindow(*window_, twips / kTwipsPerPixel, FormWindowY(*window_));
}

void Form::SetTop(float twips) {
  if (window_ != nullptr) MoveFormWindow(*window_, FormWindowX(*window_), twips / kTwipsPerPixel);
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
  // An empty array is new to this load, so it is listed once.
  if (array.items_.empty()) menuArrays_.push_back(&array);
  const auto index = static_cast<std::int16_t>(array.items_.size());
  // The third item keeps index 2. The array is captured by reference and must outlive its items.
  MenuItem* item = AddMenu(parent, caption, [&array, index] {
    std::int16_t Index = index;
    if (array.click_) array.click_(Index);
  });
  array.items_.push_back(item);
  return item;
}

void Form::AddSeparator(MenuItem* parent) { parent->AddSeparator(); }

// The handler gets references to these copies, so its changes end here.
void FormMouseDown(Form& form, std::int16_t button, std::int16_t shift, float x, float y) {
  form.Form_MouseDown(button, shift, x, y);
}

void FormKeyDown(Form& form, std::int16_t keyCode, std::int16_t shift) { form.Form_KeyDown(keyCode, shift); }

FormWindow* WindowOf(const Form& form) { return form.window_; }

}  // namespace platform
