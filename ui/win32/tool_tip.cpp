/*
 * Creates a topmost tooltip popup and registers controls with it as tools, and wraps an image list
 * handle. Each image-list operation goes through the late-loaded common-controls functions, and a
 * null list makes every call return its failure value.
 */
#include "ui/win32/tool_tip.h"

#include "ui/win32/late_common_controls.h"

namespace cc::win {

// TTS_NOPREFIX keeps "&" in tip text literal; TTS_ALWAYSTIP shows tips even when the form is
// inactive.
ToolTip::ToolTip() { styles_[kStyleWindow] = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX; }

// GA_ROOT walks up to the top-level window, so the tip is owned by the form rather than by a child
// control.
HWND ToolTip::CreateWindowFor(HWND parent) {
  // A tip is a top-level popup owned by its parent's form.
  HWND owner = parent != nullptr ? GetAncestor(parent, GA_ROOT) : nullptr;
  return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, styles_[kStyleWindow], CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The tool is keyed by the control's handle (TTF_IDISHWND). TTF_SUBCLASS lets the tip watch the
// control's mouse messages itself. Deleting first makes a second call replace the text instead of
// adding a duplicate tool.
bool ToolTip::SetToolTip(Control* control, const Str& text) {
  if (!Created() || control == nullptr || !control->Created()) return false;
  TOOLINFOW info = {};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(control->Handle());
  info.uId = reinterpret_cast<UINT_PTR>(control->Handle());
  info.lpszText = const_cast<wchar_t*>(Wide(text));
  SendMessageW(hwnd_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  return SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != FALSE;
}

// 32-bit images with a mask, room for 4 at first, growing by 4.
ImageList::ImageList(int width, int height)
    : list_(ImageListCreate(width, height, ILC_COLOR32 | ILC_MASK, 4, 4)) {}

// The list is owned here and destroyed with the object; a failed create leaves it null.
ImageList::~ImageList() {
  if (list_ != nullptr) ImageListDestroy(list_);
}

int ImageList::AddIcon(HICON icon) { return list_ != nullptr ? ImageListAddIcon(list_, icon) : -1; }

int ImageList::AddBitmap(HBITMAP bitmap, COLORREF mask) {
  return list_ != nullptr ? ImageListAddMasked(list_, bitmap, mask) : -1;
}

HICON ImageList::GetIcon(int index) const {
  return list_ != nullptr ? ImageListGetIcon(list_, index, ILD_NORMAL) : nullptr;
}

int ImageList::Count() const { return list_ != nullptr ? ImageListGetImageCount(list_) : 0; }

}  // namespace cc::win
