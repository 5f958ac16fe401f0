// The Today screen as the handheld shell runs it, for the programs and tests
// that need one: it reads its items from the registry, loads each item's
// library, calls the item's initialisation with the item record, lays the
// items' windows out one below the other at the heights they answer, and
// serves the items' questions (colours, the watermark). A settings change
// broadcast (WM_WININICHANGE with wParam 0xF2) makes it load its items again
// on the next turn of its message loop, as the shell does after an installer
// switched an item on or off.
#pragma once
#include <string>
#include <vector>

#include "aygshell.h"
#include "winproc.h"
#include "zw_resource.h"

namespace zw_today {

// Items are keys below this one: "DLL" (the library's path), "Enabled"
// (REG_DWORD; missing counts as enabled) and "Options" (REG_DWORD, 1 when the
// item has an options dialog).
inline constexpr const WCHAR* kItemsKey = u"SOFTWARE\\Microsoft\\Today\\Items";
// wParam of the settings change that reloads the Today screen.
constexpr WPARAM kReloadItems = 0xF2;
// The id of the options dialog template in an item's library.
constexpr UINT kOptionsDialog = 500;

// Item libraries export by ordinal on the handheld; here by name. The table
// of the ordinals the Today screen calls: 240 and 241, else null.
const char* ExportName(int ordinal);
typedef HWND (*InitializeCustomItemFn)(TODAYLISTITEM* item, HWND parent);
typedef BOOL (*OptionsDlgProcFn)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct Colours {
  COLORREF text = RGB(0, 0, 0);
  COLORREF highlight = RGB(0, 0, 160);
  COLORREF highlightedText = RGB(255, 255, 255);
  COLORREF watermark = RGB(224, 232, 240);  // the background the items draw on
};

struct Item {
  std::u16string key;       // its key name below kItemsKey
  TODAYLISTITEM record{};   // handed to the item; cyp is its height
  HMODULE library = nullptr;
  HWND window = nullptr;    // null when the item made none
};

class Screen {
 public:
  // The Today screen's window: top-level, the screen's size. The items are
  // loaded at once, in the order given.
  explicit Screen(std::vector<std::u16string> itemKeys, Colours colours = Colours());
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  HWND window() const { return window_; }
  const std::vector<Item>& items() const { return items_; }
  const Colours& colours() const { return colours_; }
  int watermarksDrawn() const { return watermarks_; }

  // Destroys the item windows, releases the libraries and loads the items
  // again from the registry.
  void Reload();
  // Asks every item whether its height changed (WM_TODAYCUSTOM_QUERYREFRESHCACHE)
  // and places the windows one below the other.
  void Layout();
  // WM_TODAYCUSTOM_CLEARCACHE to every item, then Layout.
  void ClearCaches();
  // Moves the selection (LOSTSELECTION to the item that had it,
  // RECEIVEDSELECTION to the new one) and repaints both; an index past the
  // end clears the selection.
  void Select(size_t index);
  // The action key on the selected item (WM_TODAYCUSTOM_ACTION); its answer.
  LRESULT Action();
  // Opens the item's options dialog (template kOptionsDialog of its library,
  // procedure of ordinal 241): a window with the template's caption that
  // receives WM_INITDIALOG and passes every message to the procedure; it is
  // destroyed when the procedure ends the dialog. Null when the item has no
  // template or procedure.
  HWND OpenOptions(size_t index);
  // The options dialog opened last: its template, and the result it ended
  // with (ended stays false while it is open).
  struct Options {
    HWND window = nullptr;
    OptionsDlgProcFn proc = nullptr;
    zw_resource::DialogTemplate dialog;
    bool ended = false;
    INT_PTR result = 0;
  };
  const Options& options() const { return options_; }

 private:
  static LRESULT CALLBACK ScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void LoadItem(const std::u16string& key);
  void UnloadItems();
  void DrawWatermark(const TODAYDRAWWATERMARKINFO* info);
  static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::vector<std::u16string> keys_;
  Colours colours_;
  HWND window_ = nullptr;
  std::vector<Item> items_;
  size_t selected_ = static_cast<size_t>(-1);
  int watermarks_ = 0;
  Options options_;
};

}  // namespace zw_today
