// Stand-in declarations: the handheld shell's dialog and full-screen calls,
// and the Today screen's item interface.
//
// There is no task bar or start icon here: the calls record what was asked
// per window (zw_display::GetShellState) and succeed for a live window.
#pragma once
#include "wingdi.h"

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

constexpr DWORD SHIDIM_FLAGS = 0x0001;

constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;
constexpr DWORD SHIDIF_EMPTYMENU = 0x0020;

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

BOOL SHInitDialog(PSHINITDLGINFO info);
BOOL SHFullScreen(HWND window, DWORD state);

// ---- The Today screen's item interface ----
// The item record that the Today screen hands to an item's initialisation
// and, as wParam, with WM_TODAYCUSTOM_QUERYREFRESHCACHE.
struct TODAYLISTITEM {
  WCHAR szName[32];
  DWORD type;
  DWORD dwOrder;
  DWORD cyp;  // the item's height in pixels, written by the item
  BOOL fEnabled;
  BOOL fOptions;
  DWORD grfFlags;
  WCHAR szDLLPath[MAX_PATH];
  HINSTANCE hinstDLL;
  HWND hwndCustom;
  BOOL fSizeOnDraw;
  BYTE* prgbCachedData;
  DWORD cbCachedData;
};

// lParam of TODAYM_DRAWWATERMARK.
struct TODAYDRAWWATERMARKINFO {
  HDC hdc;
  RECT rc;
  HWND hwnd;
};

// Messages to the Today screen (the item's parent).
constexpr UINT TODAYM_GETCOLOR = WM_USER + 100;
constexpr UINT TODAYM_DRAWWATERMARK = WM_USER + 101;
// Messages from the Today screen to an item.
constexpr UINT WM_TODAYCUSTOM_CLEARCACHE = WM_USER + 242;
constexpr UINT WM_TODAYCUSTOM_QUERYREFRESHCACHE = WM_USER + 243;
constexpr UINT WM_TODAYCUSTOM_RECEIVEDSELECTION = WM_USER + 244;
constexpr UINT WM_TODAYCUSTOM_LOSTSELECTION = WM_USER + 245;
constexpr UINT WM_TODAYCUSTOM_USERNAVIGATION = WM_USER + 246;
constexpr UINT WM_TODAYCUSTOM_ACTION = WM_USER + 247;

// Colour ids of TODAYM_GETCOLOR.
constexpr WPARAM TODAYCOLOR_TEXT = 0x10000004;
constexpr WPARAM TODAYCOLOR_HIGHLIGHT = 0x10000022;
constexpr WPARAM TODAYCOLOR_HIGHLIGHTEDTEXT = 0x10000023;
