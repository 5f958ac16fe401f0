// The Today screen: items from the registry, their libraries and windows,
// their layout, selection and colours, and the options dialog.
#include "zw_today.h"

#include <algorithm>

#include "winerror_.h"
#include "winreg.h"
#include "zw_display.h"

namespace zw_today {
namespace {

constexpr const WCHAR* kScreenClass = u"ZwTodayScreen";
constexpr const WCHAR* kDialogClass = u"ZwTodayOptions";
constexpr UINT kCloseDialog = WM_APP + 0x7A1;
constexpr UINT kReloadNow = WM_APP + 0x7A2;
constexpr DWORD kCustomItemType = 4;

struct Export {
  int ordinal;
  const char* name;
};
constexpr Export kExports[] = {{240, "InitializeCustomItem"}, {241, "CustomItemOptionsDlgProc"}};

// Asks for type and size first, then reads. A missing value, a type other than REG_SZ or a failed
// read gives an empty string.
std::u16string ReadString(HKEY key, const WCHAR* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return {};
  // The size is in bytes: "ab" with its terminator is 6, which makes 6 / 2 + 1 = 4 units. The
  // extra unit also covers an odd byte count.
  std::u16string text(size / sizeof(WCHAR) + 1, u'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &size) != ERROR_SUCCESS) {
    return {};
  }
  // A registry string may be stored with or without its terminator, so the text is cut to what was
  // read and then at the first null, if there is one.
  text.resize(std::min<size_t>(size / sizeof(WCHAR), text.size()));
  const size_t end = text.find(u'\0');
  return end == std::u16string::npos ? text : text.substr(0, end);
}

// A value of another type or length counts as missing and gives the fallback.
DWORD ReadDword(HKEY key, const WCHAR* name, DWORD fallback) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return fallback;
  }
  return value;
}

// The array's length is deduced, so the target must be a real array and not a pointer. Longer text
// is cut: with N = 4, "abcdef" becomes "abc" and a terminator.
template <size_t N>
void CopyText(WCHAR (&to)[N], const std::u16string& from) {
  const size_t count = std::min(from.size(), N - 1);
  std::copy_n(from.begin(), count, to);
  to[count] = 0;
}

void RegisterClasses() {
  // A second registration fails while the first stands; either way the class exists.
  WNDCLASSW wc{};
  // Serves a window until its creator installs ScreenProc or DialogProc. It keeps the Screen
  // pointer passed at creation in the user data, where both of those look for it.
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_CREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return DefWindowProcW(w, m, wp, lp);
  };
  wc.lpszClassName = kScreenClass;
  RegisterClassW(&wc);
  wc.lpszClassName = kDialogClass;
  RegisterClassW(&wc);
}

// EndDialog records a result without closing anything, so DialogProc compares this count before
// and after a call to learn whether the dialog was ended in it.
size_t DialogResultsOf(HWND dialog) {
  const auto results = zw_display::DialogResults();
  return static_cast<size_t>(std::count_if(results.begin(), results.end(),
                                           [dialog](const zw_display::DialogResult& r) { return r.dialog == dialog; }));
}

}  // namespace

// Libraries are searched by export name, not by ordinal: 240 gives "InitializeCustomItem". An
// ordinal outside the table gives null.
const char* ExportName(int ordinal) {
  for (const Export& e : kExports) {
    if (e.ordinal == ordinal) return e.name;
  }
  return nullptr;
}

Screen::Screen(std::vector<std::u16string> itemKeys, Colours colours)
    : keys_(std::move(itemKeys)), colours_(colours) {
  RegisterClasses();
  window_ = CreateWindowExW(0, kScreenClass, u"Today", WS_POPUP | WS_VISIBLE, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                            nullptr, nullptr, nullptr, this);
  if (!window_) return;
  // Installed once window_ is set, because ScreenProc compares the handle with it. The window
  // keeps a pointer to this Screen, so the object must stay at its address while the window lives.
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Screen::ScreenProc));
  Reload();
}

// The options dialog goes first, while the library that holds its procedure is still loaded. The
// items follow, and their parent window comes last.
Screen::~Screen() {
  if (options_.window) DestroyWindow(options_.window);
  UnloadItems();
  if (window_) DestroyWindow(window_);
}

void Screen::Reload() {
  UnloadItems();
  // Each library receives the address of its record inside items_. Without the reservation, adding
  // a later item could move the earlier ones and leave a pointer the library kept dangling.
  items_.reserve(keys_.size());
  for (const std::u16string& key : keys_) LoadItem(key);
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

// A key that cannot be opened takes no place, so with keys A, B, C and B missing, C gets index 1.
// An item whose library does not load keeps its place, but has no window.
void Screen::LoadItem(const std::u16string& key) {
  Item item;
  item.key = key;
  HKEY hkey = nullptr;
  const std::u16string path = std::u16string(kItemsKey) + u"\\" + key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return;
  const std::u16string dll = ReadString(hkey, u"DLL");
  item.record.fEnabled = ReadDword(hkey, u"Enabled", 1) != 0 ? TRUE : FALSE;
  item.record.fOptions = ReadDword(hkey, u"Options", 0) != 0 ? TRUE : FALSE;
  RegCloseKey(hkey);
  CopyText(item.record.szName, key);
  CopyText(item.record.szDLLPath, dll);
  item.record.type = kCustomItemType;
  item.record.dwOrder = static_cast<DWORD>(items_.size());
  item.library = dll.empty() ? nullptr : LoadLibraryW(dll.c_str());
  items_.push_back(item);
  // The library must be given the record in the vector, since the local item ends with this call.
  Item& placed = items_.back();
  if (!placed.library) return;
  placed.record.hinstDLL = placed.library;
  const auto init = reinterpret_cast<InitializeCustomItemFn>(GetProcAddress(placed.library, ExportName(240)));
  placed.window = init ? init(&placed.record, window_) : nullptr;
  placed.record.hwndCustom = placed.window;
  // An item without a window (switched off) holds its library no longer.
  if (!placed.window) {
    FreeLibrary(placed.library);
    // Cleared so that UnloadItems does not free it again; it also makes OpenOptions refuse the
    // item.
    placed.library = nullptr;
  }
}

// Each window is destroyed before its library is freed, as its procedure may be code in that
// library. IsWindow covers an item that has already closed its own window.
void Screen::UnloadItems() {
  for (Item& item : items_) {
    if (item.window && IsWindow(item.window)) DestroyWindow(item.window);
    if (item.library) FreeLibrary(item.library);
  }
  items_.clear();
  // The largest size_t is past any index, which Select and Action take as no selection.
  selected_ = static_cast<size_t>(-1);
}

// Stacks the items from the top at full width. Each is first asked to refresh its record, and its
// height is then read from cyp: heights 20 and 36 put the windows at 0 and 20. Items without a
// window take no space.
void Screen::Layout() {
  RECT screen{};
  GetClientRect(window_, &screen);
  int y = 0;
  for (Item& item : items_) {
    if (!item.window) continue;
    SendMessageW(item.window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item.record), 0);
    // The limit is applied while the value is still unsigned, so 0xFFFFFFFF becomes 4096 and not a
    // negative height.
    const int height = static_cast<int>(std::min<DWORD>(item.record.cyp, 4096));
    MoveWindow(item.window, 0, y, screen.right - screen.left, height, TRUE);
    y += height;
  }
}

void Screen::ClearCaches() {
  for (Item& item : items_) {
    if (item.window) SendMessageW(item.window, WM_TODAYCUSTOM_CLEARCACHE, 0, 0);
  }
  Layout();
}

// An index out of range, or of an item without a window, just clears the selection. The old item
// is told and repainted before the new one; selecting the same item again sends it both messages.
void Screen::Select(size_t index) {
  const auto repaint = [](HWND w) {
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
  };
  if (selected_ < items_.size() && items_[selected_].window) {
    const HWND old = items_[selected_].window;
    SendMessageW(old, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
    repaint(old);
  }
  selected_ = index < items_.size() && items_[index].window ? index : static_cast<size_t>(-1);
  if (selected_ < items_.size()) {
    const HWND now = items_[selected_].window;
    SendMessageW(now, WM_TODAYCUSTOM_RECEIVEDSELECTION, 0, 0);
    repaint(now);
  }
}

// Needs no check for a window, because Select stores an index only when the item has one.
LRESULT Screen::Action() {
  if (selected_ >= items_.size()) return 0;
  return SendMessageW(items_[selected_].window, WM_TODAYCUSTOM_ACTION, 0, 0);
}

// At most one options dialog is open: the earlier one is closed even if the new one then fails to
// load.
HWND Screen::OpenOptions(size_t index) {
  if (index >= items_.size() || !items_[index].library) return nullptr;
  if (options_.window) DestroyWindow(options_.window);
  Options opened;
  const HMODULE library = items_[index].library;
  opened.proc = reinterpret_cast<OptionsDlgProcFn>(GetProcAddress(library, ExportName(241)));
  if (!opened.proc || !zw_resource::LoadDialogTemplate(library, kOptionsDialog, opened.dialog)) return nullptr;
  // Replaces the whole record, so the ended flag and result of the previous dialog do not carry
  // over.
  options_ = std::move(opened);
  const HWND dialog = CreateWindowExW(0, kDialogClass, options_.dialog.caption.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                      CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, nullptr, this);
  if (!dialog) return nullptr;
  // Set before DialogProc is installed, which passes messages on only for this handle.
  // WM_INITDIALOG is sent afterwards and so reaches the item's procedure.
  options_.window = dialog;
  SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Screen::DialogProc));
  SendMessageW(dialog, WM_INITDIALOG, 0, 0);
  // Read again from options_, because the procedure may have destroyed the window during
  // WM_INITDIALOG, and WM_DESTROY sets this to null.
  return options_.window;
}

// The count covers both the screen's own painting and the requests items send with
// TODAYM_DRAWWATERMARK.
void Screen::DrawWatermark(const TODAYDRAWWATERMARKINFO* info) {
  if (!info) return;
  HBRUSH brush = CreateSolidBrush(colours_.watermark);
  FillRect(info->hdc, &info->rc, brush);
  DeleteObject(brush);
  ++watermarks_;
}

LRESULT Screen::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TODAYM_GETCOLOR:
      if (wParam == TODAYCOLOR_TEXT) return colours_.text;
      if (wParam == TODAYCOLOR_HIGHLIGHT) return colours_.highlight;
      if (wParam == TODAYCOLOR_HIGHLIGHTEDTEXT) return colours_.highlightedText;
      return 0;
    case TODAYM_DRAWWATERMARK:
      DrawWatermark(reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam));
      return TRUE;
    case WM_WININICHANGE:
      // On a later turn of the loop: the change may come from inside an
      // item's own code, whose library the reload releases.
      if (wParam == kReloadItems) PostMessageW(window_, kReloadNow, 0, 0);
      return 0;
    case kReloadNow:
      Reload();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window_, &paint);
      RECT all{};
      GetClientRect(window_, &all);
      const TODAYDRAWWATERMARKINFO info{dc, all, window_};
      DrawWatermark(&info);
      EndPaint(window_, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

LRESULT CALLBACK Screen::ScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* screen = reinterpret_cast<Screen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!screen || screen->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
  return screen->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK Screen::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* screen = reinterpret_cast<Screen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!screen || screen->options_.window != window || !screen->options_.proc) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  Options& options = screen->options_;
  if (message == kCloseDialog) {
    DestroyWindow(window);
    return 0;
  }
  // The item's procedure does not see WM_DESTROY. Clearing the handle sends any later message to
  // the default procedure and keeps the destructor from destroying the window again.
  if (message == WM_DESTROY) {
    options.window = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  const size_t before = DialogResultsOf(window);
  const LRESULT answer = options.proc(window, message, wParam, lParam);
  // The flag keeps the first result and posts a single close. If the dialog ends inside a nested
  // message, the outer call sees the count rise too, but finds the flag already set.
  if (!options.ended && DialogResultsOf(window) > before) {
    options.ended = true;
    options.result = zw_display::DialogResults().back().result;
    // Posted, so the window is destroyed after the item's procedure has returned and not while it
    // is still running.
    PostMessageW(window, kCloseDialog, 0, 0);
  }
  return answer;
}

}  // namespace zw_today
