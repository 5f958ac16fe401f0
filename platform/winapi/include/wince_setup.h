// Stand-in declarations: the package installer's hooks. A setup library
// exports these four by name; the installer calls Install_Init before it
// copies files, Install_Exit after, and Uninstall_Init / Uninstall_Exit
// around a removal. The first answer of each set means go on.
#pragma once
#include "wintypes.h"

enum codeINSTALL_INIT { codeINSTALL_INIT_CONTINUE = 0, codeINSTALL_INIT_CANCEL };
enum codeINSTALL_EXIT { codeINSTALL_EXIT_DONE = 0, codeINSTALL_EXIT_UNINSTALL };
enum codeUNINSTALL_INIT { codeUNINSTALL_INIT_CONTINUE = 0, codeUNINSTALL_INIT_CANCEL };
enum codeUNINSTALL_EXIT { codeUNINSTALL_EXIT_DONE = 0 };

typedef codeINSTALL_INIT (*InstallInitFn)(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                                          LPCWSTR installFolder);
typedef codeINSTALL_EXIT (*InstallExitFn)(HWND parent, LPCWSTR installFolder, WORD failedFolders,
                                          WORD failedFiles, WORD failedRegistryKeys,
                                          WORD failedRegistryValues, WORD failedShortcuts);
typedef codeUNINSTALL_INIT (*UninstallInitFn)(HWND parent, LPCWSTR installFolder);
typedef codeUNINSTALL_EXIT (*UninstallExitFn)(HWND parent);
