// What a screen reader learns about a control: its name and role through
// the accessibility interface of the window (windows flavour only).
#pragma once

#include <windows.h>

#include <string>

// "name=... role=N" of `control`'s client object, or an empty text when the
// window offers no accessible object.
std::wstring AccessibleFields(HWND control);
