// Stand-in declarations: font resources, logical fonts and text drawing.
//
// Font files are registered with AddFontResourceW and drawn with FreeType. A
// logical font names its face by the family name inside a registered file or
// by that file's name without extension (case and blanks ignored); a face
// that nothing registered falls back to the default font of "\windows\fonts".
#pragma once
#include "wingdi.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
  LONG lfHeight;  // negative: the character height in pixels; positive: the cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// DrawText formats.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;

// The number of fonts the file adds (0 when it is no font file).
int AddFontResourceW(LPCWSTR path);
BOOL RemoveFontResourceW(LPCWSTR path);
HFONT CreateFontIndirectW(const LOGFONTW* font);
// Draws (or, with DT_CALCRECT, measures into rect) the text with the
// selected font, the text colour and, in OPAQUE mode, the background colour.
// n < 0: up to the terminator. Returns the text's height, 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int n, RECT* rect, UINT format);
