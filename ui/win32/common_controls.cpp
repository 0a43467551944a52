/*
 * Implements the toolkit's standard controls on top of Control. Constructors put window styles
 * into the stored style words before any window exists. Setters store a value and also send it to
 * the window once created, and OnCreated replays stored values into a new window. Command
 * notifications arrive through OnCommand, which keeps stored state in step and fires the control's
 * events.
 */
#include "ui/win32/common_controls.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>

namespace cc::win {

Label::Label() { styles_[kStyleWindow] |= SS_LEFT | SS_NOTIFY; }

LRESULT ToolItem::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT r;
      GetClientRect(hwnd_, &r);
      PaintText(dc, r);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_SIZE: {
      // The default handling runs first so the new text, font or size is in place before the clip
      // is measured.
      LRESULT result = Control::WndProc(message, wParam, lParam);
      UpdateTextClip();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
    default:
      break;
  }
  return Control::WndProc(message, wParam, lParam);
}

void ToolItem::SetClipToText(bool clip) {
  clipToText_ = clip;
  // Removing the region gives the whole window back; UpdateTextClip then returns at once because
  // clipping is off.
  if (hwnd_ != nullptr && !clip) SetWindowRgn(hwnd_, nullptr, TRUE);
  UpdateTextClip();
}

void ToolItem::UpdateTextClip() {
  if (!clipToText_ || hwnd_ == nullptr) return;
  constexpr int kMargin = 4;  // room for the last glyph's overhang
  RECT client;
  GetClientRect(hwnd_, &client);
  Str text = Text();
  LONG width = 0;
  if (!text.IsEmpty()) {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, Font() != nullptr ? Font() : GetStockObject(DEFAULT_GUI_FONT));
    RECT r = client;
    DrawTextW(dc, Wide(text), text.GetLength(), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // The region is the text's width plus the margin, capped at the client width: 60-pixel text in
    // a 200-pixel window gives a region 64 wide, and an empty text gives a region 0 wide.
    width = std::min(r.right - r.left + kMargin, client.right);
  }
  // The window owns the region from here on.
  SetWindowRgn(hwnd_, CreateRectRgn(0, 0, width, client.bottom), TRUE);
}

void ToolItem::PaintText(HDC dc, const RECT& rect) {
  HGDIOBJ old = SelectObject(dc, Font() != nullptr ? Font() : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  COLORREF colour = TextColor() != kNoColour ? TextColor() : GetSysColor(COLOR_BTNTEXT);
  // An explicit text colour is kept even when the window is disabled; only the default colour
  // turns grey.
  if (!IsWindowEnabled(hwnd_) && TextColor() == kNoColour) colour = GetSysColor(COLOR_GRAYTEXT);
  ::SetTextColor(dc, colour);
  Str text = Text();
  RECT r = rect;
  DrawTextW(dc, Wide(text), text.GetLength(), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, old);
}

LabelLink::LabelLink() { SetTextColor(RGB(0, 0, 255)); }

LRESULT LabelLink::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    return TRUE;
  }
  if (message == WM_LBUTTONUP && !link_.IsEmpty()) {
    LRESULT result = ToolItem::WndProc(message, wParam, lParam);
    HWND top = GetAncestor(hwnd_, GA_ROOT);
    // SendMessageW returns only after the top-level window has handled kOpenLink, so the link text
    // pointer is used within this call.
    SendMessageW(top, kToolkitMessage, kOpenLink, reinterpret_cast<LPARAM>(Wide(link_)));
    return result;
  }
  return ToolItem::WndProc(message, wParam, lParam);
}

void LabelLink::PaintText(HDC dc, const RECT& rect) {
  LOGFONTW lf = {};
  GetObjectW(Font() != nullptr ? static_cast<HGDIOBJ>(Font()) : GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfUnderline = TRUE;
  // An underlined copy of the current font is built for every paint and deleted after it is
  // deselected below.
  HFONT underlined = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, underlined);
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, TextColor() != kNoColour ? TextColor() : RGB(0, 0, 255));
  Str text = Text();
  RECT r = rect;
  DrawTextW(dc, Wide(text), text.GetLength(), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(underlined);
}

Button::Button() { styles_[kStyleWindow] |= WS_TABSTOP | BS_PUSHBUTTON; }

void Button::PerformClick() {
  if (!Enabled()) return;
  EventArgs args;
  Click.Fire(this, args);
}

// A button's kind is a number in its low style bits, not a set of flags, so the previous kind is
// cleared before the new one is set; RadioButton does the same.
CheckBox::CheckBox() { ModifyStyle(kStyleWindow, BS_PUSHBUTTON, BS_AUTOCHECKBOX); }

void CheckBox::SetChecked(bool checked) {
  checked_ = checked;
  if (Created()) SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::Checked() const {
  if (!Created()) return checked_;
  // Once the window exists its own check state is used, since an auto check box toggles itself
  // when clicked.
  return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::OnCreated() {
  if (checked_) SendMessageW(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
}

bool CheckBox::OnCommand(int code) {
  // The window's new state is copied into checked_ so it survives if the window is destroyed and
  // created again.
  if (code == BN_CLICKED) checked_ = Checked();
  return Button::OnCommand(code);
}

RadioButton::RadioButton() { ModifyStyle(kStyleWindow, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON); }

// True when there is no parent or the sibling just before this one is not a RadioButton.
bool RadioButton::StartsGroup() const {
  Control* parent = Parent();
  if (parent == nullptr) return true;
  const RadioButton* before = nullptr;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    Control* child = parent->ChildAt(i);
    if (child == this) break;
    before = dynamic_cast<const RadioButton*>(child);
  }
  return before == nullptr;
}

void RadioButton::SetChecked(bool checked) {
  CheckBox::SetChecked(checked);
  UpdateGroupTabStop();
}

void RadioButton::OnCreated() {
  CheckBox::OnCreated();
  UpdateGroupTabStop();
}

bool RadioButton::OnCommand(int code) {
  bool handled = CheckBox::OnCommand(code);
  if (code == BN_CLICKED) UpdateGroupTabStop();
  return handled;
}

void RadioButton::UpdateGroupTabStop() {
  Control* parent = Parent();
  if (parent == nullptr) return;
  std::vector<RadioButton*> group;
  // Builds the run of consecutive RadioButton siblings that contains this one: a non-radio sibling
  // closes the run if this is in it, or else discards it and starts over.
  for (int i = 0; i < parent->ChildCount(); ++i) {
    auto* radio = dynamic_cast<RadioButton*>(parent->ChildAt(i));
    if (radio == nullptr) {
      if (std::find(group.begin(), group.end(), this) != group.end()) break;
      group.clear();  // a run of radios that is not this one's
      continue;
    }
    group.push_back(radio);
  }
  // The tab stop goes to the checked radio of the run, or to its first radio when none is checked.
  RadioButton* stop = group.empty() ? this : group.front();
  for (RadioButton* radio : group) {
    if (radio->Checked()) stop = radio;
  }
  for (RadioButton* radio : group) {
    // The stored word is updated for every radio, so one not yet created gets the right bit when
    // its window is made.
    uint32_t word = radio == stop ? (radio->styles_[kStyleWindow] | WS_TABSTOP) : (radio->styles_[kStyleWindow] & ~WS_TABSTOP);
    radio->styles_[kStyleWindow] = word;
    if (!radio->Created()) continue;
    LONG style = GetWindowLongW(radio->hwnd_, GWL_STYLE);
    SetWindowLongW(radio->hwnd_, GWL_STYLE, radio == stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
}

void PathButton::SetPath(const Str& path) {
  path_ = path;
  ShowPath();
}

void PathButton::SetFolderMode(const Str& title, Control* startFrom) {
  folderMode_ = true;
  browseTitle_ = title;
  browseStart_ = startFrom;
}

void PathButton::OnCreated() { ShowPath(); }

bool PathButton::OnCommand(int code) {
  bool handled = Button::OnCommand(code);
  if (code == BN_CLICKED && folderMode_) BrowseForFolder();
  return handled;
}

namespace {

// Selects the start folder once the browser is up.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM start) {
  // TRUE marks start as a path string rather than an item ID list.
  if (message == BFFM_INITIALIZED && start != 0) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

void PathButton::BrowseForFolder() {
  Str start = browseStart_ != nullptr ? browseStart_->Text() : path_;
  if (start.IsNull()) start = Str(u"");
  start.Trim();
  // "C:/App/" becomes "C:\App\" here and "C:\App" below, while a drive root such as "C:\" has
  // length 3 and keeps its backslash.
  start.Replace(Str(u"/"), Str(u"\\"));
  // The browser wants the folder without its trailing separator (a drive
  // root keeps it).
  if (start.GetLength() > 3 && start.EndsWith(u"\\")) start = start.Substring(0, start.GetLength() - 1);
  // The browser's tree needs COM on this thread; balance only what we began.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  BROWSEINFOW info = {};
  info.hwndOwner = hwnd_ != nullptr ? GetAncestor(hwnd_, GA_ROOT) : nullptr;
  Str title = browseTitle_.IsNull() ? Str(u"") : browseTitle_;
  info.lpszTitle = Wide(title);
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  // With an empty text no start folder is passed; otherwise the callback receives this pointer and
  // selects the folder once the dialog is initialized.
  info.lParam = start.IsEmpty() ? 0 : reinterpret_cast<LPARAM>(Wide(start));
  PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info);
  // The path is reset before the result is read, so a cancelled dialog or a pick that is not a
  // file-system folder leaves path_ null; Browsed fires in every case.
  path_ = Str();
  if (picked != nullptr) {
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetPathFromIDListW(picked, buffer)) path_ = Str(reinterpret_cast<const char16_t*>(buffer));
    CoTaskMemFree(picked);
  }
  // CoInitializeEx also succeeds with S_FALSE when COM was already set up on this thread, and that
  // call needs its CoUninitialize too.
  if (SUCCEEDED(com)) CoUninitialize();
  EventArgs args;
  Browsed.Fire(this, args);
}

void PathButton::ShowPath() {
  if (folderMode_) return;
  if (!Created()) {
    SetText(path_);
    return;
  }
  std::u16string shown(path_.View());
  // DT_MODIFYSTRING may write the shortened path past the original characters, so the copy gets
  // spare room; the padding nulls end the string for SetWindowTextW.
  shown.resize(shown.size() + 8, u'\0');
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
  RECT r;
  GetClientRect(hwnd_, &r);
  InflateRect(&r, -6, 0);
  DrawTextW(dc, reinterpret_cast<wchar_t*>(shown.data()), -1, &r,
            DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  SetWindowTextW(hwnd_, reinterpret_cast<const wchar_t*>(shown.c_str()));
}

namespace {

constexpr ItemListMessages kListBoxMessages{LB_ADDSTRING, LB_RESETCONTENT, LB_SETCURSEL, LB_GETCURSEL, LBN_SELCHANGE};
constexpr ItemListMessages kComboBoxMessages{CB_ADDSTRING, CB_RESETCONTENT, CB_SETCURSEL, CB_GETCURSEL, CBN_SELCHANGE};

}  // namespace

int ItemList::AddItem(const Str& text) {
  items_.push_back(text);
  if (Created()) SendMessageW(hwnd_, messages_.add, 0, reinterpret_cast<LPARAM>(Wide(text)));
  return ItemCount() - 1;
}

void ItemList::ClearItems() {
  items_.clear();
  selected_ = -1;
  if (Created()) SendMessageW(hwnd_, messages_.reset, 0, 0);
}

void ItemList::SetSelectedIndex(int index) {
  selected_ = index;
  if (Created()) SendMessageW(hwnd_, messages_.setSelection, static_cast<WPARAM>(index), 0);
}

int ItemList::SelectedIndex() const {
  // Before creation the stored index is returned; afterwards the window is asked, and it reports
  // -1 when nothing is selected.
  return Created() ? static_cast<int>(SendMessageW(hwnd_, messages_.getSelection, 0, 0)) : selected_;
}

void ItemList::OnCreated() {
  for (const Str& item : items_) SendMessageW(hwnd_, messages_.add, 0, reinterpret_cast<LPARAM>(Wide(item)));
  // A stored -1 clears the selection, so a list created without a chosen item shows none.
  SendMessageW(hwnd_, messages_.setSelection, static_cast<WPARAM>(selected_), 0);
}

bool ItemList::OnCommand(int code) {
  if (code != messages_.selectionChanged) return false;
  selected_ = SelectedIndex();
  EventArgs args;
  SelectedIndexChanged.Fire(this, args);
  return true;
}

ListBox::ListBox() : ItemList(kListBoxMessages) {
  styles_[kStyleWindow] |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  styles_[kStyleExWindow] |= WS_EX_CLIENTEDGE;
}

bool ListBox::OnCommand(int code) {
  if (code == LBN_DBLCLK) {
    EventArgs args;
    DoubleClick.Fire(this, args);
    return true;
  }
  return ItemList::OnCommand(code);
}

ComboBox::ComboBox() : ItemList(kComboBoxMessages) {
  styles_[kStyleWindow] |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
}

TextBox::TextBox() {
  styles_[kStyleWindow] |= WS_TABSTOP | ES_AUTOHSCROLL;
  styles_[kStyleExWindow] |= WS_EX_CLIENTEDGE;
}

void TextBox::SetMultiline(bool on) {
  const uint32_t bits = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  // Turning it on swaps ES_AUTOHSCROLL for the multiline bits, so lines wrap at the edge; turning
  // it off swaps them back.
  ModifyStyle(kStyleWindow, on ? ES_AUTOHSCROLL : bits, on ? bits : ES_AUTOHSCROLL);
}

void TextBox::SetReadOnly(bool on) {
  ModifyStyle(kStyleWindow, ES_READONLY, on ? ES_READONLY : 0);
  // An existing edit window's read-only state is changed with EM_SETREADONLY; the style word keeps
  // the setting for a later creation.
  if (Created()) SendMessageW(hwnd_, EM_SETREADONLY, on, 0);
}

bool TextBox::OnCommand(int code) {
  if (code != EN_CHANGE) return false;
  EventArgs args;
  TextChanged.Fire(this, args);
  return true;
}

const wchar_t* ProgressBar::WindowClass() const { return PROGRESS_CLASSW; }

void ProgressBar::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  if (Created()) SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

// A position the bar already shows is not set again: setting it repaints
// the bar, which under Wine is a round trip to its server, and a copy sets
// the same percentage many times over.
void ProgressBar::SetValue(int value) {
  value_ = value;
  if (!Created() || SendMessageW(hwnd_, PBM_GETPOS, 0, 0) == value) return;
  SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void ProgressBar::OnCreated() {
  // The range is set before the position, because the bar clamps a position to its current range.
  SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(minimum_), maximum_);
  SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(value_), 0);
}

}  // namespace cc::win
