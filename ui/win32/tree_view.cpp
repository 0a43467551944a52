/*
 * TreeView keeps its items in items_ (parent index, text, handle), so items can be added before
 * the window exists and are inserted when it is created. Each tree item's lParam holds its index,
 * which lets IndexOf map a handle back to an index. TreeViewEx adds check boxes. A TriStateTree
 * holds one state per item, and a state image list drawn at creation displays them. ShowStates
 * repaints every item's state image after any change. Clicks on a state icon and the Space key
 * both go through UserToggle, which updates the state, repaints and fires CheckChanged.
 */
#include "ui/win32/tree_view.h"

#include "ui/win32/late_common_controls.h"

namespace cc::win {
namespace {

// Width and height of each state image in pixels.
constexpr int kBoxSize = 16;

// Draws the three check boxes (unchecked, checked, partly) into a state
// image list; image 0 stays empty as the platform expects.
HIMAGELIST MakeCheckImages() {
  // Four images: index 0 left empty, then one for each of the three box states; the list is not
  // meant to grow.
  HIMAGELIST list = ImageListCreate(kBoxSize, kBoxSize, ILC_COLOR32 | ILC_MASK, 4, 0);
  if (list == nullptr) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // One 64x16 strip; adding it to a 16-wide list splits it into four images.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kBoxSize * 4, kBoxSize);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, kBoxSize * 4, kBoxSize};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int i = 1; i <= 3; ++i) {
    // Each box sits 2 pixels inside its 16-pixel cell, e.g. i = 2 gives x 34 to 47 and y 2 to 15.
    RECT box = {i * kBoxSize + 2, 2, i * kBoxSize + 15, 15};
    // Image i is drawn for the state whose value is i. The partly checked box is drawn checked and
    // inactive (greyed).
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT | (i == kChecked || i == kPartlyChecked ? DFCS_CHECKED : 0);
    if (i == kPartlyChecked) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
  }
  // The bitmap is released from the memory DC before the list takes it. The list keeps its own
  // copy, so the bitmap and DC can be freed right after.
  SelectObject(dc, old);
  ImageListAddMasked(list, bitmap, RGB(255, 255, 254));
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return list;
}

}  // namespace

TreeView::TreeView() {
  styles_[kStyleWindow] |= WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  styles_[kStyleExWindow] |= WS_EX_CLIENTEDGE;
}

// The index is the item's position in items_. A parent must have been added earlier, because
// InsertItem looks up its handle. Before creation the item is only stored, and OnCreated inserts
// it.
int TreeView::AddItem(int parent, const Str& text) {
  items_.push_back({parent, text, nullptr});
  int index = ItemCount() - 1;
  if (Created()) InsertItem(index);
  return index;
}

void TreeView::InsertItem(int index) {
  Node& node = items_[static_cast<size_t>(index)];
  TVINSERTSTRUCTW insert = {};
  insert.hParent = node.parent >= 0 ? ItemHandle(node.parent) : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<wchar_t*>(Wide(node.text));
  // Storing the index lets IndexOf recover it from a handle.
  insert.item.lParam = index;
  node.handle = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void TreeView::OnCreated() {
  // Inserting in index order puts every parent (an earlier index) into the tree before its
  // children.
  for (int i = 0; i < ItemCount(); ++i) InsertItem(i);
}

HTREEITEM TreeView::ItemHandle(int index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return items_[static_cast<size_t>(index)].handle;
}

int TreeView::IndexOf(HTREEITEM item) const {
  if (item == nullptr) return -1;
  TVITEMW tv = {};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  if (!SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return -1;
  return static_cast<int>(tv.lParam);
}

// Deleting TVI_ROOT removes every item from the control.
void TreeView::ClearItems() {
  items_.clear();
  if (Created()) SendMessageW(hwnd_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

bool TreeView::SelectItem(int index) {
  HTREEITEM handle = ItemHandle(index);
  if (handle == nullptr) return false;
  // TVGN_CARET makes it the selected item. TVM_ENSUREVISIBLE expands its ancestors and scrolls it
  // into view.
  SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(handle));
  SendMessageW(hwnd_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(handle));
  return true;
}

void TreeView::SetLinesAndButtons(bool on) {
  constexpr uint32_t kLines = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
  ModifyStyle(kStyleWindow, on ? 0 : kLines, on ? kLines : 0);
}

void TreeView::ExpandAll() {
  if (!Created()) return;
  // Runs over every stored handle; items without children are unaffected.
  for (const Node& node : items_) SendMessageW(hwnd_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node.handle));
}

int TreeView::SelectedItem() const {
  if (!Created()) return -1;
  return IndexOf(reinterpret_cast<HTREEITEM>(SendMessageW(hwnd_, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

// Returns false, so the notification still gets its default handling after SelectionChanged fires.
bool TreeView::OnNotify(NMHDR* header, LRESULT*) {
  if (header->code != TVN_SELCHANGEDW) return false;
  EventArgs args;
  SelectionChanged.Fire(this, args);
  return false;
}

TreeViewEx::TreeViewEx() = default;

// A plain AddItem gets an unchecked box, which keeps states_ aligned index for index with items_.
int TreeViewEx::AddItem(int parent, const Str& text) { return AddCheckItem(parent, text, kUnchecked); }

int TreeViewEx::AddCheckItem(int parent, const Str& text, int state, int flags) {
  // The state is added before the item so that ShowStates, called from InsertItem, already finds
  // it at the same index.
  states_.Add(parent, state, flags);
  return TreeView::AddItem(parent, text);
}

// Every insertion repaints every item's state, so creating the window with n items does n full
// passes.
void TreeViewEx::InsertItem(int index) {
  TreeView::InsertItem(index);
  ShowStates();
}

void TreeViewEx::OnCreated() {
  stateImages_ = MakeCheckImages();
  // The state list is attached before the base inserts the items, so they appear with their boxes.
  if (stateImages_ != nullptr) SendMessageW(hwnd_, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(stateImages_));
  TreeView::OnCreated();
}

void TreeViewEx::ShowStates() {
  if (!Created()) return;
  for (int i = 0; i < ItemCount(); ++i) {
    HTREEITEM handle = ItemHandle(i);
    if (handle == nullptr) continue;
    TVITEMW tv = {};
    tv.mask = TVIF_STATE | TVIF_HANDLE;
    tv.hItem = handle;
    tv.stateMask = TVIS_STATEIMAGEMASK;
    // The state value is used directly as the state image index, i.e. the image MakeCheckImages
    // drew for it.
    tv.state = INDEXTOSTATEIMAGEMASK(states_.Item(i).state);
    SendMessageW(hwnd_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  }
}

bool TreeViewEx::SetChecked(int index, bool checked) {
  if (!states_.SetChecked(index, checked)) return false;
  ShowStates();
  return true;
}

bool TreeViewEx::SetHasCheckBox(int index, bool on) {
  if (!states_.SetHasCheckBox(index, on)) return false;
  ShowStates();
  return true;
}

int TreeViewEx::CheckState(int index) const {
  // An out-of-range index reads as kNoCheckBox.
  if (index < 0 || index >= states_.Count()) return kNoCheckBox;
  return states_.Item(index).state;
}

bool TreeViewEx::SetCheckState(int index, int state) {
  if (!states_.SetState(index, state)) return false;
  ShowStates();
  return true;
}

void TreeViewEx::ClearItems() {
  // The states and the last toggled index are reset before the tree itself is emptied, so the two
  // stay the same length.
  states_ = TriStateTree();
  toggled_ = -1;
  TreeView::ClearItems();
}

// toggled_ records the item last changed by the user. CheckChanged fires only when the tree
// accepts the toggle.
void TreeViewEx::UserToggle(int index) {
  if (!states_.Toggle(index)) return;
  toggled_ = index;
  ShowStates();
  EventArgs args;
  CheckChanged.Fire(this, args);
}

bool TreeViewEx::OnNotify(NMHDR* header, LRESULT* result) {
  if (header->code == NM_CLICK) {
    TVHITTESTINFO hit = {};
    // GetMessagePos gives the screen position of the click. The short casts keep negative
    // coordinates on monitors left of or above the primary one.
    DWORD pos = GetMessagePos();
    hit.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ScreenToClient(hwnd_, &hit.pt);
    SendMessageW(hwnd_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.flags & TVHT_ONITEMSTATEICON) {
      UserToggle(IndexOf(hit.hItem));
      *result = 1;  // the platform must not cycle the state image itself
      return true;
    }
  }
  return TreeView::OnNotify(header, result);
}

LRESULT TreeViewEx::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Space toggles the selected item's box. The matching WM_CHAR is swallowed too, so the control's
  // own handling of the character never runs.
  if (message == WM_KEYDOWN && wParam == VK_SPACE) {
    UserToggle(SelectedItem());
    return 0;
  }
  if (message == WM_CHAR && wParam == L' ') return 0;
  // The image list is destroyed only after the base has handled WM_NCDESTROY, when the window no
  // longer uses it.
  if (message == WM_NCDESTROY && stateImages_ != nullptr) {
    LRESULT result = TreeView::WndProc(message, wParam, lParam);
    ImageListDestroy(stateImages_);
    stateImages_ = nullptr;
    return result;
  }
  return TreeView::WndProc(message, wParam, lParam);
}

}  // namespace cc::win
