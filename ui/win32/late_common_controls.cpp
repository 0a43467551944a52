/*
 * Resolves the common-controls functions from comctl32.dll the first time any wrapper is called,
 * and forwards each wrapper to its pointer. Api() builds the table once in a function-local
 * static, which C++ initialises exactly once even across threads. When the library or a single
 * function cannot be found, that pointer stays null and its wrapper returns the failure value
 * instead of calling through it. The library handle is never freed, so the pointers remain valid
 * for the life of the process.
 */
#include "ui/win32/late_common_controls.h"

namespace cc::win {
namespace {

// One pointer per wrapped function; each stays null unless GetProcAddress found it.
struct CommonControlsApi {
  BOOL(WINAPI* init)(const INITCOMMONCONTROLSEX*) = nullptr;
  HIMAGELIST(WINAPI* create)(int, int, UINT, int, int) = nullptr;
  BOOL(WINAPI* destroy)(HIMAGELIST) = nullptr;
  int(WINAPI* addMasked)(HIMAGELIST, HBITMAP, COLORREF) = nullptr;
  int(WINAPI* replaceIcon)(HIMAGELIST, int, HICON) = nullptr;
  HICON(WINAPI* getIcon)(HIMAGELIST, int, UINT) = nullptr;
  int(WINAPI* getImageCount)(HIMAGELIST) = nullptr;
};

// GetProcAddress returns a generic FARPROC; the cast through void* turns it into the exact
// function-pointer type.
template <typename Fn>
void Find(HMODULE library, const char* name, Fn* function) {
  *function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const CommonControlsApi& Api() {
  static const CommonControlsApi api = [] {
    CommonControlsApi a;
    // By name, so that the manifest's version 6 is chosen; the search
    // reaches System32 only. A system that refuses the search flag gets no
    // common controls rather than a search that starts in the setup's own
    // (user-writable) folder: the setup runs elevated.
    HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // On failure every pointer in the table stays null, so each wrapper falls back to its failure
    // value.
    if (library == nullptr) return a;
    Find(library, "InitCommonControlsEx", &a.init);
    Find(library, "ImageList_Create", &a.create);
    Find(library, "ImageList_Destroy", &a.destroy);
    Find(library, "ImageList_AddMasked", &a.addMasked);
    Find(library, "ImageList_ReplaceIcon", &a.replaceIcon);
    Find(library, "ImageList_GetIcon", &a.getIcon);
    Find(library, "ImageList_GetImageCount", &a.getImageCount);
    return a;
  }();
  return api;
}

}  // namespace

BOOL InitCommonControlsLate(const INITCOMMONCONTROLSEX* classes) {
  return Api().init != nullptr ? Api().init(classes) : FALSE;
}

HIMAGELIST ImageListCreate(int width, int height, UINT flags, int initial, int grow) {
  return Api().create != nullptr ? Api().create(width, height, flags, initial, grow) : nullptr;
}

BOOL ImageListDestroy(HIMAGELIST list) { return Api().destroy != nullptr ? Api().destroy(list) : FALSE; }

int ImageListAddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  return Api().addMasked != nullptr ? Api().addMasked(list, bitmap, mask) : -1;
}

// Replacing at index -1 appends the icon, so the result is the new image's index, or -1 on
// failure.
int ImageListAddIcon(HIMAGELIST list, HICON icon) {
  return Api().replaceIcon != nullptr ? Api().replaceIcon(list, -1, icon) : -1;
}

HICON ImageListGetIcon(HIMAGELIST list, int index, UINT flags) {
  return Api().getIcon != nullptr ? Api().getIcon(list, index, flags) : nullptr;
}

int ImageListGetImageCount(HIMAGELIST list) {
  return Api().getImageCount != nullptr ? Api().getImageCount(list) : 0;
}

}  // namespace cc::win
