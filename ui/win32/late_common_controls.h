// The common-controls library, loaded on first use instead of imported.
// An imported library is loaded before the program's first line, by the
// system's search order, which starts in the program's own folder: the
// common controls then load the theme library by name from there, where a
// setup in a downloads folder finds whatever anyone left. Loaded later,
// after the search path is restricted to System32 (see
// platform/win32/system_library.h), it and what it needs come from the
// system. The program's manifest still selects version 6.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace cc::win {

// Each is the common-controls function of the same name; when the library
// cannot be loaded they fail as the functions do (FALSE, null, -1 or 0).
BOOL InitCommonControlsLate(const INITCOMMONCONTROLSEX* classes);
HIMAGELIST ImageListCreate(int width, int height, UINT flags, int initial, int grow);
BOOL ImageListDestroy(HIMAGELIST list);
int ImageListAddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
int ImageListAddIcon(HIMAGELIST list, HICON icon);
HICON ImageListGetIcon(HIMAGELIST list, int index, UINT flags);
int ImageListGetImageCount(HIMAGELIST list);

}  // namespace cc::win
