// SPDX-License-Identifier: MIT
// What a screen reader is told (accessibility.h), through MSAA, which UI Automation
// bridges: a window with something to tell answers WM_GETOBJECT for its client
// area with an IAccessible of its own. A surface with a table is a table whose 64
// cells are simple elements (child ids 1 to 64, column by column as the board's
// cells are numbered, each named by the program); the focused cell, new names and
// announcements are NotifyWinEvent's events. MSAA has no announcement of its own: an
// announcement is the table's value, changed (EVENT_OBJECT_VALUECHANGE), which a
// screen reader reads out for the object it follows. A window with a description
// (the about window) is a client whose accDescription is the text. A table's window
// takes the keyboard focus whenever its form's window gets it, so that the focus
// that a screen reader asks the system for is the table's, and hands the keys on
// to the form's window, whose they always were.
#include "platform/accessibility.h"

// <windows.h> through the backend's own header, before oleacc.h pulls it in.
#include "backend_objects.h"
// clang-format off
#include <oleacc.h>
// clang-format on

#include <map>
#include <string>
#include <vector>

namespace platform {

namespace {

// oleacc.dll and oleaut32.dll, loaded from the system's folder when a tool first
// asks for an object, so that a program nobody reads starts as it always did.
struct Oleacc {
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* accessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
  BSTR(WINAPI* sysAllocString)(const OLECHAR*) = nullptr;
};

FARPROC systemLibraryFunction(const wchar_t* library, const char* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  HMODULE module = LoadLibraryW((std::wstring(folder) + L"\\" + library).c_str());
  return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

template <typename Function>
void bind(Function& function, const wchar_t* library, const char* name) {
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(systemLibraryFunction(library, name)));
}

const Oleacc& oleacc() {
  static const Oleacc functions = [] {
    Oleacc f;
    bind(f.lresultFromObject, L"oleacc.dll", "LresultFromObject");
    bind(f.accessibleObjectFromWindow, L"oleacc.dll", "AccessibleObjectFromWindow");
    bind(f.sysAllocString, L"oleaut32.dll", "SysAllocString");
    return f;
  }();
  return functions;
}

void clear(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->lVal = 0;
}

class Accessible final : public IAccessible {
 public:
  explicit Accessible(HWND hwnd) : hwnd_(hwnd) {}
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;

  // The window went: what a tool still holds answers that it is gone.
  void disconnect() { hwnd_ = nullptr; }
  HWND hwnd() const { return hwnd_; }

  bool hasTable = false;
  AccessibleTable table;
  std::vector<std::wstring> names;  // as last told, by child id - 1
  long focus = CHILDID_SELF;        // the focused cell's child id
  std::wstring description;
  std::wstring announcement;
  std::vector<std::wstring> pending;  // said during the message being handled
  bool asked = false;                 // a tool has asked for the object

  long cells() const { return hasTable ? table.columns * table.rows : 0; }
  long childId(int column, int row) const {
    if (!hasTable || column < 0 || row < 0 || column >= table.columns || row >= table.rows)
      return CHILDID_SELF;
    return 1 + column * table.rows + row;
  }
  std::wstring cellName(long id) const {
    const int index = static_cast<int>(id - 1);
    return table.cellName ? win32::widen(table.cellName(index / table.rows, index % table.rows).c_str())
                          : std::wstring();
  }

  // ---- IUnknown, IDispatch ----
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // ---- IAccessible ----
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    if (hwnd_ == nullptr) return CO_E_OBJNOTCONNECTED;
    if (oleacc().accessibleObjectFromWindow == nullptr) return E_FAIL;
    return oleacc().accessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                               reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (count == nullptr) return E_POINTER;
    *count = hwnd_ != nullptr ? cells() : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The cells are simple elements: the table answers for them.
    return valid(child) && child.lVal != CHILDID_SELF ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    if (!valid(child)) return E_INVALIDARG;
    if (child.lVal != CHILDID_SELF) return text(cellName(child.lVal), name);
    if (hasTable) return text(win32::widen(table.name), name);
    wchar_t caption[256] = L"";
    GetWindowTextW(hwnd_, caption, 256);
    return text(caption, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    if (!valid(child)) return E_INVALIDARG;
    return child.lVal == CHILDID_SELF && hasTable ? text(announcement, value) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!valid(child)) return E_INVALIDARG;
    return child.lVal == CHILDID_SELF && !description.empty() ? text(description, out) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    clear(role);
    if (!valid(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = child.lVal != CHILDID_SELF ? ROLE_SYSTEM_CELL
                 : hasTable                 ? ROLE_SYSTEM_TABLE
                                            : ROLE_SYSTEM_CLIENT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    clear(state);
    if (!valid(child)) return E_INVALIDARG;
    long bits = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_READONLY;
    if (GetFocus() == hwnd_ && child.lVal == focus && child.lVal != CHILDID_SELF)
      bits |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(hwnd_)) bits |= STATE_SYSTEM_INVISIBLE;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return nothing(help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    return nothing(shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    clear(out);
    if (hwnd_ == nullptr || focus == CHILDID_SELF) return S_FALSE;
    out->vt = VT_I4;
    out->lVal = focus;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    clear(out);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override { return nothing(action); }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* width, long* height, VARIANT child) override {
    if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    if (!valid(child)) return E_INVALIDARG;
    RECT r{};
    if (child.lVal == CHILDID_SELF) {
      GetClientRect(hwnd_, &r);
    } else {
      const int dpi = win32::dpiFor(hwnd_);
      const int index = static_cast<int>(child.lVal - 1);
      const int left = table.left + index / table.rows * table.pitch,
                top = table.top + index % table.rows * table.pitch;
      r = {win32::toWindow(left, dpi), win32::toWindow(top, dpi), win32::toWindow(left + table.pitch, dpi),
           win32::toWindow(top + table.pitch, dpi)};
    }
    POINT corner{r.left, r.top};
    ClientToScreen(hwnd_, &corner);
    *x = corner.x;
    *y = corner.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* out) override {
    if (out != nullptr) clear(out);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    clear(out);
    if (hwnd_ == nullptr) return CO_E_OBJNOTCONNECTED;
    POINT at{x, y};
    ScreenToClient(hwnd_, &at);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, at)) return S_FALSE;
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
    if (hasTable && table.pitch > 0) {
      const int dpi = win32::dpiFor(hwnd_);
      const int gx = MulDiv(at.x, 96, dpi) - table.left, gy = MulDiv(at.y, 96, dpi) - table.top;
      if (gx >= 0 && gy >= 0) {
        const long id = childId(gx / table.pitch, gy / table.pitch);
        if (id != CHILDID_SELF) out->lVal = id;
      }
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~Accessible() = default;

  bool valid(const VARIANT& child) const {
    return hwnd_ != nullptr && child.vt == VT_I4 && child.lVal >= CHILDID_SELF && child.lVal <= cells();
  }
  static HRESULT text(const std::wstring& value, BSTR* out) {
    *out = oleacc().sysAllocString != nullptr ? oleacc().sysAllocString(value.c_str()) : nullptr;
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT nothing(BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
  }

  HWND hwnd_;
  ULONG references_ = 1;  // the registry's
};

std::map<HWND, Accessible*>& registry() {
  static std::map<HWND, Accessible*> all;
  return all;
}

Accessible* objectFor(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  Accessible*& object = registry()[hwnd];
  if (object == nullptr) object = new Accessible(hwnd);
  return object;
}

Accessible* existing(HWND hwnd) {
  auto it = registry().find(hwnd);
  return it != registry().end() ? it->second : nullptr;
}

void CALLBACK sayPending(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  Accessible* object = existing(hwnd);
  if (object == nullptr || object->pending.empty()) return;
  std::wstring said;
  for (const std::wstring& piece : object->pending) said += (said.empty() ? L"" : L"。") + piece;
  object->pending.clear();
  object->announcement = said;
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

constexpr UINT_PTR kAnnouncementTimer = 0x7E55;

}  // namespace

namespace win32 {

bool accessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (static_cast<long>(lParam) != OBJID_CLIENT) return false;
  Accessible* object = existing(hwnd);
  if (object == nullptr) return false;
  if (oleacc().lresultFromObject == nullptr) return false;
  object->asked = true;
  result = oleacc().lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
  return true;
}

HWND focusTarget(HWND top) {
  for (auto& [hwnd, object] : registry())
    if (object->hasTable && GetAncestor(hwnd, GA_ROOT) == top) return hwnd;
  return nullptr;
}

void accessibleFocusGained(HWND hwnd) {
  Accessible* object = existing(hwnd);
  if (object != nullptr && object->focus != CHILDID_SELF)
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, object->focus);
}

void forgetAccessible(HWND hwnd) {
  auto it = registry().find(hwnd);
  if (it == registry().end()) return;
  it->second->disconnect();
  it->second->Release();
  registry().erase(it);
}

}  // namespace win32

void ShowSurfaceTable(Surface& surface, AccessibleTable table) {
  Accessible* object = objectFor(surface.hwnd);
  if (object == nullptr) return;
  object->hasTable = true;
  object->table = std::move(table);
  object->names.clear();
}

void FocusSurfaceCell(Surface& surface, int column, int row) {
  Accessible* object = existing(surface.hwnd);
  if (object == nullptr) return;
  const long id = object->childId(column, row);
  if (id == object->focus) return;
  object->focus = id;
  if (id != CHILDID_SELF && GetFocus() == object->hwnd())
    NotifyWinEvent(EVENT_OBJECT_FOCUS, object->hwnd(), OBJID_CLIENT, id);
}

void RenameSurfaceCells(Surface& surface) {
  Accessible* object = existing(surface.hwnd);
  // Until a tool asks, the names are read when asked and nobody hears of changes.
  if (object == nullptr || !object->asked || !object->table.cellName) return;
  const bool first = object->names.empty();
  object->names.resize(static_cast<std::size_t>(object->cells()));
  for (long id = 1; id <= object->cells(); ++id) {
    std::wstring now = object->cellName(id);
    std::wstring& told = object->names[static_cast<std::size_t>(id - 1)];
    if (now == told) continue;
    told = std::move(now);
    if (!first) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, object->hwnd(), OBJID_CLIENT, id);
  }
}

void DescribeFormWindow(FormWindow& window, const char* text) {
  if (Accessible* object = objectFor(window.hwnd)) object->description = win32::widen(text);
}

void AnnounceFromFormWindow(FormWindow& window, const std::string& text) {
  // The form's surface with a table speaks for it.
  for (auto& [hwnd, object] : registry()) {
    if (!object->hasTable || GetAncestor(hwnd, GA_ROOT) != window.hwnd) continue;
    // What one message brings is said together once the program has handled it.
    if (object->pending.empty()) SetTimer(hwnd, kAnnouncementTimer, USER_TIMER_MINIMUM, &sayPending);
    object->pending.push_back(win32::widen(text.c_str()));
    return;
  }
}

}  // namespace platform
