// Everything of the Windows stand-in in one include, as the code expects it.
#pragma once

#include "wintypes.h"
#include "winerror_.h"
#include "winfile.h"
#include "winnls.h"
#include "winsync.h"
#include "wintime.h"
#include "winuser.h"
#include "wingdi.h"
#include "winfont.h"
#include "winreg.h"
#include "winproc.h"
#include "aygshell.h"
