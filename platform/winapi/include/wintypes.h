// Basic Windows data types, as the Windows CE code of this project expects
// them. Wide characters are 16-bit UTF-16 code units (char16_t).
#pragma once

#include <cstddef>
#include <cstdint>

// Gives the Windows names their sizes whatever the host: LONG and ULONG stay 32 bits even where
// the compiler's own long has 64.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef char16_t WCHAR;
typedef char CHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;

// Wide enough for a pointer, which a DWORD or LONG would cut short on a 64-bit host.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;

typedef void* HANDLE;
// Separate tags stop an HWND from being passed as an HDC, yet either still converts implicitly to
// HANDLE.
struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HDC__;
typedef HDC__* HDC;
struct HKEY__;
typedef HKEY__* HKEY;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

#define LOWORD(l) (static_cast<WORD>(static_cast<uintptr_t>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<uintptr_t>(l) >> 16) & 0xffff))
// Narrowing to WORD first drops the sign bits: MAKELONG(-1, 2) gives 0x0002FFFF, where a widened
// -1 would swamp the high half.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<uint32_t>(static_cast<WORD>(a))) | (static_cast<uint32_t>(static_cast<WORD>(b)) << 16)))

// By Windows convention right and bottom lie just outside, so the width is right - left.
struct RECT { LONG left, top, right, bottom; };
struct POINT { LONG x, y; };
struct SIZE { LONG cx, cy; };
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;
