/*
 * Control is the base of every toolkit window. It keeps text, bounds, styles, colours and children
 * while no window exists, and CreateControl turns them into a window and then does the same for
 * each child. Attach records each window in a per-thread table. Messages then arrive through
 * ClassProc for the toolkit's own classes, or through SubclassProc for platform classes, and reach
 * WndProc. WndProc passes command, notify and colour messages back to the child control that sent
 * them. The background brush is built lazily in BackgroundBrush and cached until state bits or a
 * size change call for a rebuild, and WM_NCDESTROY detaches the window again.
 */
#include "ui/win32/control.h"

#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

#include "core/exceptions.h"
#include "ui/win32/app.h"
#include "ui/win32/draw_actor.h"

namespace cc::win {
namespace {

// Which control each window of this thread is. A window property would
// say the same, but under Wine every read of one is a round trip to Wine's
// server, and every message a control receives starts with that read: a
// large install's page made some thirteen thousand of them.
std::unordered_map<HWND, Control*>& ThreadControls() {
  // Each thread has its own table, and lookups only find windows registered on the calling thread.
  thread_local std::unordered_map<HWND, Control*> controls;
  return controls;
}

HINSTANCE Module() { return GetModuleHandleW(nullptr); }

Str DeferRegisterText(const wchar_t* className) {
  // Puts the class name in place of "%s" in the format text, for the registration error message.
  Str text(kDeferRegisterFormat);
  text.Replace(Str(u"%s"), Str(reinterpret_cast<const char16_t*>(className)));
  return text;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list) {
  // Only windows that belong to a control are collected; returning TRUE lets the enumeration go
  // on.
  if (Control::FromHandle(window) != nullptr) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// One painter per process: it caches the themed brushes.
DrawActor& SharedDrawActor() {
  static DrawActor actor;
  return actor;
}

// The one mode in effect: the highest mode bit set, solid when none is.
int EffectiveMode(uint32_t backWord) {
  // The scan starts at kBackGradient and halves the mask bit until it meets a set bit. So when the
  // gradient bit and a lower mode bit are both set, the gradient wins.
  uint32_t bits = backWord & kBackModeMask;
  if (bits == 0) return kBackSolid;
  int mode = kBackGradient;
  while ((bits & static_cast<uint32_t>(mode)) == 0) mode >>= 1;
  return mode;
}

bool SizeDependent(BrushSource source) {
  // Brushes from these sources depend on the client size, so BackgroundBrush rebuilds them when
  // that size changes.
  return source == BrushSource::kGradientStrip || source == BrushSource::kStretchPattern ||
         source == BrushSource::kThemed;
}

}  // namespace

// Every control starts as a clipped child window; CreateWindowFor removes WS_CHILD when there is
// no parent window.
Control::Control() { styles_[kStyleWindow] = WS_CHILD | WS_CLIPSIBLINGS; }

Control::~Control() {
  // The window is destroyed first, so WM_NCDESTROY detaches it while the control and its children
  // still exist. After that the children are released, and last the GDI objects this control owns.
  DestroyHandle();
  children_.clear();
  if (ownsFont_ && font_ != nullptr) DeleteObject(font_);
  DeleteBackBrush();
  DropBitmap();
}

void Control::SetName(const Str& name) {
  name_ = name;
  if (hwnd_ == nullptr) return;
  // The name travels as a global atom in a window property. The old atom is deleted before a new
  // one is added, and an empty name leaves no property.
  RemovePropW(hwnd_, kNameProperty);
  if (nameAtom_ != 0) GlobalDeleteAtom(nameAtom_);
  nameAtom_ = name_.IsEmpty() ? 0 : GlobalAddAtomW(Wide(name_));
  if (nameAtom_ != 0) SetPropW(hwnd_, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
}

void Control::SetText(const Str& text) {
  text_ = text;
  // text_ is kept even when a window exists, because CreateWindowFor creates the window with it.
  if (hwnd_ != nullptr) SetWindowTextW(hwnd_, Wide(text_));
}

Str Control::Text() const {
  // With a window, the live window text is returned, including the user's edits, rather than
  // text_.
  if (hwnd_ == nullptr) return text_;
  int length = GetWindowTextLengthW(hwnd_);
  // The buffer has one extra slot for the terminator and is then cut down to the count actually
  // copied, with a negative count treated as zero.
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  int got = GetWindowTextW(hwnd_, reinterpret_cast<wchar_t*>(buffer.data()), length + 1);
  buffer.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return Str(buffer);
}

void Control::SetLocation(int x, int y) { SetBounds(x, y, bounds_.width, bounds_.height); }

void Control::SetSize(int width, int height) { SetBounds(bounds_.x, bounds_.y, width, height); }

void Control::SetBounds(int x, int y, int width, int height) {
  const Bounds old = bounds_;
  bounds_ = {x, y, width, height};
  if (hwnd_ != nullptr) {
    MoveWindow(hwnd_, x, y, width, height, TRUE);  // WM_SIZE applies the anchors
    return;
  }
  // Without a window no WM_SIZE will come, so anchored children are laid out here straight away.
  if (old.width != width || old.height != height) {
    LayoutChildren(old.width, old.height, width, height);
  }
}

void Control::ClientSize(int* width, int* height) const {
  if (hwnd_ != nullptr) {
    RECT r;
    GetClientRect(hwnd_, &r);
    *width = r.right;
    *height = r.bottom;
    return;
  }
  *width = bounds_.width;
  *height = bounds_.height;
}

void Control::LayoutChildren(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  // A negative old size means no size is known yet (Detach sets -1), so nothing is moved from it.
  if (oldWidth < 0 || oldHeight < 0) return;
  if (oldWidth == newWidth && oldHeight == newHeight) return;
  for (auto& child : children_) {
    Bounds b = AnchoredBounds(child->bounds_, child->anchors_, oldWidth, oldHeight, newWidth, newHeight);
    // A child's SetBounds lays out that child's own children in turn.
    if (!(b == child->bounds_)) child->SetBounds(b.x, b.y, b.width, b.height);
  }
}

void Control::HandleSized() {
  RECT r;
  GetClientRect(hwnd_, &r);
  // The old size is the one recorded at creation or at the previous WM_SIZE.
  int oldWidth = clientWidth_, oldHeight = clientHeight_;
  clientWidth_ = r.right;
  clientHeight_ = r.bottom;
  LayoutChildren(oldWidth, oldHeight, clientWidth_, clientHeight_);
  EventArgs args;
  Resize.Fire(this, args);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  // The window's own visible bit, not IsWindowVisible: before the form is
  // shown every child counts as invisible, and a hide would be skipped.
  if (hwnd_ != nullptr && ((GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
  }
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // enabled_ is kept so that a window created later gets WS_DISABLED from it.
  if (hwnd_ != nullptr) EnableWindow(hwnd_, enabled);
}

void Control::Focus() {
  if (hwnd_ != nullptr) SetFocus(hwnd_);
}

Control* Control::AddChild(std::unique_ptr<Control> child, int index) {
  Control* raw = child.get();
  raw->parent_ = this;
  // An out-of-range index appends the child: with three children, both -1 and 7 put the new one
  // last.
  if (index < 0 || index > ChildCount()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
  // Once the parent has a window the child gets its own at once; otherwise CreateControl on the
  // parent creates it later.
  if (hwnd_ != nullptr) raw->CreateControl();
  return raw;
}

Control* Control::FindChild(const Str& name, bool recursive) const {
  for (const auto& child : children_) {
    // Direct children are checked before any grandchild, and the first match in child order is
    // returned.
    if (child->name_.Equals(name)) return child.get();
  }
  if (!recursive) return nullptr;
  for (const auto& child : children_) {
    if (Control* found = child->FindChild(name, true)) return found;
  }
  return nullptr;
}

Control* Control::ChildAt(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

bool Control::RemoveChild(Control* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Control>& c) { return c.get() == child; });
  if (it == children_.end()) return false;
  // Erasing the owning pointer destroys the child along with its window.
  children_.erase(it);
  return true;
}

void Control::SetFont(int height, const Str& face, bool bold, bool italic, bool underline, bool strikeOut) {
  LOGFONTW lf = {};
  // Charset, quality and the other fields come from the default GUI font. The negative height asks
  // GDI for that character height without internal leading.
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = -height;
  lf.lfWidth = 0;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  // lstrcpynW cuts the face to LF_FACESIZE characters, terminator included.
  if (!face.IsEmpty()) lstrcpynW(lf.lfFaceName, Wide(face), LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  // When GDI fails, the current font stays as it is.
  if (font == nullptr) return;
  if (ownsFont_ && font_ != nullptr) DeleteObject(font_);
  font_ = font;
  ownsFont_ = true;
  ApplyFont();
}

void Control::ApplyFont() {
  if (hwnd_ == nullptr) return;
  HFONT font = font_;
  // A control without its own font uses its parent's font, and only the direct parent's, before
  // falling back to the stock font.
  if (font == nullptr && parent_ != nullptr) font = parent_->font_;
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Control::ModifyStyle(int word, uint32_t clear, uint32_t set) {
  if (word < 0 || word >= kStyleWordCount) return;
  styles_[word] = (styles_[word] & ~clear) | set;
  // Words past the extended style are kept only in styles_ and are never written to the window.
  if (hwnd_ == nullptr || word > kStyleExWindow) return;
  if (word == kStyleWindow) {
    // Visibility and enabling have their own operations.
    LONG keep = GetWindowLongW(hwnd_, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED);
    SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(styles_[word] & ~(WS_VISIBLE | WS_DISABLED)) | keep);
  } else {
    SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(styles_[word]));
  }
  // SWP_FRAMECHANGED makes the window take up frame-related style changes.
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Control::SetTextColor(COLORREF colour) {
  textColour_ = colour;
  // The text colour is applied at paint and colour-message time, so no brush is rebuilt.
  Invalidate();
}

void Control::SetBackColor(COLORREF colour) {
  backColour_ = colour;
  ColoursChanged();
}

void Control::SetSecondColor(COLORREF colour) {
  secondColour_ = colour;
  ColoursChanged();
}

void Control::SetHatch(int hatch) {
  hatch_ = hatch;
  ColoursChanged();
}

void Control::ColoursChanged() {
  int mode = EffectiveMode(styles_[kStyleBack]);
  // A fixed brush was handed in by the caller and does not depend on these colours. A gradient
  // strip does depend on them, so it is dropped together with the brush.
  if (mode == kBackFixedBrush) return;
  if (mode == kBackGradient) DropBitmap();
  DeleteBackBrush();
  Invalidate();
}

void Control::DeleteBackBrush() {
  // Only a brush marked owned is deleted. The rebuild flag makes the next BackgroundBrush call
  // create a fresh one.
  if (backBrush_ != nullptr && (styles_[kStyleState] & kStateBrushOwned)) DeleteObject(backBrush_);
  backBrush_ = nullptr;
  styles_[kStyleState] &= ~kStateBrushOwned;
  styles_[kStyleState] |= kStateRebuildBrush;
}

void Control::DropBitmap() {
  if (backBitmap_ != nullptr && (styles_[kStyleState] & kStateBitmapOwned)) DeleteObject(backBitmap_);
  backBitmap_ = nullptr;
  styles_[kStyleState] &= ~kStateBitmapOwned;
}

void Control::SetBackgroundMode(uint32_t mode) {
  if (EffectiveMode(styles_[kStyleBack]) == kBackFixedBrush && mode != kBackFixedBrush) {
    DeleteBackBrush();  // the fixed brush belongs to the old mode
  }
  // Solid and themed backgrounds use no bitmap; the other modes keep the current one.
  if (mode == kBackSolid || mode == kBackThemed) DropBitmap();
  // Only the mode bits are replaced; the rest of the back word is left as it was.
  styles_[kStyleBack] = (styles_[kStyleBack] & ~kBackModeMask) | (mode & kBackModeMask);
  DeleteBackBrush();
  Invalidate();
}

void Control::SetFixedBrush(HBRUSH brush, bool owned) {
  DeleteBackBrush();
  DropBitmap();
  styles_[kStyleBack] = (styles_[kStyleBack] & ~kBackModeMask) | kBackFixedBrush;
  backBrush_ = brush;
  styles_[kStyleState] &= ~kStateRebuildBrush;
  // The owned flag decides whether DeleteBackBrush frees this brush later.
  if (owned) styles_[kStyleState] |= kStateBrushOwned;
  Invalidate();
}

void Control::SetStretchedImage(HBITMAP bitmap, bool owned) {
  DropBitmap();
  // The bitmap and its owned flag are set after the mode change, which leaves both alone for this
  // mode.
  SetBackgroundMode(kBackStretchedImage);
  backBitmap_ = bitmap;
  if (owned) styles_[kStyleState] |= kStateBitmapOwned;
}

void Control::SetGradient(bool vertical) {
  DropBitmap();  // the strip is built for the colours and direction
  if (vertical) {
    styles_[kStyleState] |= kStateVerticalGradient;
  } else {
    styles_[kStyleState] &= ~kStateVerticalGradient;
  }
  SetBackgroundMode(kBackGradient);
}

HBRUSH Control::BackgroundBrush() {
  int width = 0, height = 0;
  ClientSize(&width, &height);
  int mode = EffectiveMode(styles_[kStyleBack]);
  BrushSource source = ChooseBrush(mode, backBitmap_ != nullptr, hatch_);
  if (source == BrushSource::kFixed) return backBrush_;
  // For example, a themed brush built for a client height of 300 is rebuilt once the height
  // becomes 320. A solid or hatched brush is reused at any size.
  bool resized = SizeDependent(source) && (width != brushWidth_ || height != brushHeight_);
  if (backBrush_ != nullptr && !(styles_[kStyleState] & kStateRebuildBrush) && !resized) {
    return backBrush_;
  }
  DeleteBackBrush();
  // With no back colour set, the dialog face colour is used.
  COLORREF back = backColour_ == kNoColour ? GetSysColor(COLOR_BTNFACE) : backColour_;
  if (source == BrushSource::kGradientStrip) {
    // With no second colour the strip runs in the back colour alone.
    COLORREF second = secondColour_ == kNoColour ? back : secondColour_;
    HDC screen = GetDC(nullptr);
    // The strip runs from the second colour to the back colour at full
    // length; the pattern brush stretches it to the client size.
    backBitmap_ = DrawActor::CreateGradientBitmap(screen, second, back, 0, 0,
                                                  (styles_[kStyleState] & kStateVerticalGradient) != 0);
    ReleaseDC(nullptr, screen);
    if (backBitmap_ != nullptr) styles_[kStyleState] |= kStateBitmapOwned;
    // If the strip could not be made, a plain colour brush is built instead.
    source = backBitmap_ != nullptr ? BrushSource::kStretchPattern : BrushSource::kSolid;
  }
  HBRUSH brush = nullptr;
  bool owned = true;
  if (source == BrushSource::kThemed) {
    brush = SharedDrawActor().GetThemedBrush(height);
    // The themed brush belongs to the shared painter, so this control never deletes it.
    owned = false;
  } else if (source == BrushSource::kStretchPattern) {
    brush = DrawActor::CreateStretchedPatternBrush(backBitmap_, width, height);
  }
  // The colour-and-hatch brush is the fallback for the solid source and for any other source whose
  // brush could not be made.
  if (brush == nullptr) {
    brush = DrawActor::CreateBackBrush(back, hatch_);
    owned = true;
  }
  backBrush_ = brush;
  brushWidth_ = width;
  // The size is recorded so that the check above can tell when a size-dependent brush is out of
  // date.
  brushHeight_ = height;
  styles_[kStyleState] &= ~kStateRebuildBrush;
  if (owned && brush != nullptr) styles_[kStyleState] |= kStateBrushOwned;
  return backBrush_;
}

void Control::Invalidate() {
  // Passing TRUE erases, so WM_ERASEBKGND paints the background again.
  if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control::RegisterClassOnce(const wchar_t* name, UINT style) {
  // The set is shared by the whole process. A class that is already registered by other means
  // counts as success and is recorded too.
  static std::set<std::wstring> registered;
  if (registered.count(name) != 0) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = ClassProc;
  wc.hInstance = Module();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name;
  if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    // Any other registration failure throws, with a message that names the class.
    throw UserException(DeferRegisterText(name));
  }
  registered.insert(name);
}

HWND Control::CreateWindowFor(HWND parent) {
  const wchar_t* cls = WindowClass();
  if (OwnsWindowClass()) {
    RegisterClassOnce(cls, ClassStyle());
  } else {
    WNDCLASSEXW info = {};
    info.cbSize = sizeof info;
    // A platform class must already exist, either as a system class or as one registered in this
    // module.
    if (!GetClassInfoExW(nullptr, cls, &info) && !GetClassInfoExW(Module(), cls, &info)) {
      throw UserException(kRegisterClassError);
    }
  }
  // The visible and disabled bits come from visible_ and enabled_ instead of styles_.
  DWORD style = styles_[kStyleWindow] & ~(WS_VISIBLE | WS_DISABLED);
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  if (parent == nullptr) style &= ~WS_CHILD;
  // Passing this as the creation parameter lets ClassProc attach the control at WM_NCCREATE.
  return CreateWindowExW(styles_[kStyleExWindow], cls, Wide(text_), style, bounds_.x, bounds_.y,
                         bounds_.width, bounds_.height, parent, nullptr, Module(), this);
}

bool Control::CreateControl() {
  if (hwnd_ != nullptr) return true;
  HWND parent = parent_ != nullptr ? parent_->hwnd_ : nullptr;
  // A parent that has no window yet means this control cannot be created now; the parent's
  // CreateControl retries it.
  if (parent_ != nullptr && parent == nullptr) return false;
  if (parent != nullptr) {
    // WS_GROUP is worked out again on every creation from StartsGroup.
    styles_[kStyleWindow] = StartsGroup() ? (styles_[kStyleWindow] | WS_GROUP) : (styles_[kStyleWindow] & ~WS_GROUP);
  }
  HWND window = CreateWindowFor(parent);
  if (window == nullptr) return false;
  // Own-class windows are attached during WM_NCCREATE. Platform windows can only be subclassed
  // once CreateWindowExW returns, so their creation messages never reach WndProc.
  if (hwnd_ == nullptr) Attach(window);  // platform classes: subclass now
  ApplyFont();
  RECT r;
  GetClientRect(hwnd_, &r);
  // The first client size is recorded so that the first WM_SIZE lays children out from a real old
  // size.
  clientWidth_ = r.right;
  clientHeight_ = r.bottom;
  for (auto& child : children_) child->CreateControl();
  OnCreated();  // the children's windows exist by now
  return true;
}

void Control::Attach(HWND window) {
  hwnd_ = window;
  // This entry is what FromHandle, and with it both window procedures, use to find the control.
  ThreadControls()[window] = this;
  if (!name_.IsEmpty()) {
    nameAtom_ = GlobalAddAtomW(Wide(name_));
    if (nameAtom_ != 0) SetPropW(window, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
  }
  if (!OwnsWindowClass()) {
    // The platform procedure is saved so DefaultProc can call it and Detach can put it back.
    baseProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  }
}

void Control::Detach() {
  if (hwnd_ == nullptr) return;
  ThreadControls().erase(hwnd_);
  RemovePropW(hwnd_, kNameProperty);
  if (nameAtom_ != 0) GlobalDeleteAtom(nameAtom_);
  nameAtom_ = 0;
  if (baseProc_ != nullptr) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(baseProc_));
  baseProc_ = nullptr;
  hwnd_ = nullptr;
  // The client size is reset to -1 so that no layout runs from a stale size.
  clientWidth_ = clientHeight_ = -1;
}

void Control::DestroyHandle() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);  // WM_NCDESTROY detaches every child
}

Control* Control::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  const auto& controls = ThreadControls();
  auto found = controls.find(window);
  return found == controls.end() ? nullptr : found->second;
}

bool Control::DestroyAllWindows() {
  std::vector<HWND> windows;
  // EnumThreadWindows lists this thread's top-level windows. IsWindow skips any that were already
  // destroyed together with an earlier one, and any single failed DestroyWindow makes the result
  // false.
  EnumThreadWindows(GetCurrentThreadId(), CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  bool ok = true;
  for (HWND w : windows) {
    if (IsWindow(w) && !DestroyWindow(w)) ok = false;
  }
  return ok;
}

bool Control::PreTranslateKey(MSG*, int) { return false; }

bool Control::FillWithOwnBrush(HDC dc, const RECT& rect) {
  HBRUSH brush = BackgroundBrush();
  if (brush == nullptr) return false;
  // Pattern brushes start at the client origin wherever the viewport is.
  POINT viewport;
  GetViewportOrgEx(dc, &viewport);
  POINT oldOrigin;
  // The previous brush origin is saved and put back after the fill.
  SetBrushOrgEx(dc, viewport.x, viewport.y, &oldOrigin);
  FillRect(dc, &rect, brush);
  SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
  return true;
}

bool Control::FillFromAncestor(HDC dc, const RECT& rect, Control* ancestor, bool brushOnly) {
  if (hwnd_ == nullptr || ancestor->hwnd_ == nullptr) return false;
  POINT offset = {0, 0};
  // offset is this control's client origin in the ancestor's client coordinates. For a child at
  // 10,20, the viewport moves by -10,-20 and the rectangle by +10,+20, so the ancestor paints its
  // own area and the pixels land at the child's 0,0.
  MapWindowPoints(hwnd_, ancestor->hwnd_, &offset, 1);
  POINT old;
  OffsetViewportOrgEx(dc, -offset.x, -offset.y, &old);
  RECT inAncestor = rect;
  OffsetRect(&inAncestor, offset.x, offset.y);
  bool painted = brushOnly ? ancestor->FillWithOwnBrush(dc, inAncestor)
                           : ancestor->PaintBackground(dc, inAncestor);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
  return painted;
}

bool Control::PaintBackground(HDC dc, const RECT& rect) {
  std::vector<uint32_t> words;
  std::vector<Control*> ancestors;
  // words and ancestors hold the same chain, nearest parent first, so decision.ancestor indexes
  // both.
  for (Control* a = parent_; a != nullptr; a = a->parent_) {
    words.push_back(a->styles_[kStylePaint]);
    ancestors.push_back(a);
  }
  EraseDecision decision = DecideErase(styles_[kStylePaint], words);
  switch (decision.action) {
    case EraseAction::kFillOwn:
      return FillWithOwnBrush(dc, rect);
    case EraseAction::kFillAncestorBrush:
      return FillFromAncestor(dc, rect, ancestors[static_cast<size_t>(decision.ancestor)], true);
    case EraseAction::kAncestorErases:
      return FillFromAncestor(dc, rect, ancestors[static_cast<size_t>(decision.ancestor)], false);
    case EraseAction::kPlatform:
      break;
  }
  // A transparent control whose erase falls to the platform paints nothing and reports false.
  if (PaintRoleOf(styles_[kStylePaint]) == PaintRole::kTransparent) return false;
  // A control that neither paints nor is transparent shows its background
  // settings when it has any, else the dialog face.
  if (backColour_ == kNoColour && EffectiveMode(styles_[kStyleBack]) == kBackSolid) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }
  return FillWithOwnBrush(dc, rect);
}

HBRUSH Control::OnControlColour(HDC dc) {
  // Answers a colour message for this control's window, which its parent forwards, and returns the
  // brush to use or null.
  if (textColour_ != kNoColour) ::SetTextColor(dc, textColour_);
  // Transparent controls get their ancestors' background painted into the DC and a null brush, so
  // nothing covers it afterwards.
  if ((styles_[kStylePaint] & kPaintTransparent) && parent_ != nullptr) {
    RECT r;
    GetClientRect(hwnd_, &r);
    PaintBackground(dc, r);
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  if (backColour_ != kNoColour || EffectiveMode(styles_[kStyleBack]) != kBackSolid) {
    if (backColour_ != kNoColour) SetBkColor(dc, backColour_);
    // Over a gradient, image or hatch, text is drawn with a transparent background so that its
    // cells do not break the pattern.
    if (EffectiveMode(styles_[kStyleBack]) != kBackSolid || hatch_ != 0) SetBkMode(dc, TRANSPARENT);
    return BackgroundBrush();
  }
  // With only a text colour set, the message is still answered here, so that colour stays on the
  // DC.
  if (textColour_ != kNoColour) {
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  // A null result lets the parent's WndProc pass the message on to default processing.
  return nullptr;
}

bool Control::OnCommand(int code) {
  // Buttons report clicks as BN_CLICKED and statics as STN_CLICKED; both fire Click.
  if (code == BN_CLICKED || code == STN_CLICKED) {
    EventArgs args;
    Click.Fire(this, args);
    return true;
  }
  return false;
}

bool Control::OnNotify(NMHDR*, LRESULT*) { return false; }

LRESULT Control::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Subclassed platform windows go to the procedure they had before.
  if (baseProc_ != nullptr) return CallWindowProcW(baseProc_, hwnd_, message, wParam, lParam);
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Control::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // lParam is the sending child's window. Menu and accelerator commands carry none and fall
      // through to default processing.
      if (Control* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
        if (child->OnCommand(HIWORD(wParam))) return 0;
      }
      break;
    case WM_NOTIFY: {
      NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
      LRESULT result = 0;
      if (Control* child = FromHandle(header->hwndFrom)) {
        if (child->OnNotify(header, &result)) return result;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // The parent receives the colour message and lets the child control decide its own colours.
      if (Control* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = child->OnControlColour(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_ERASEBKGND:
      // Only own-class windows paint their background here; platform controls erase for
      // themselves. A return of 1 tells the system that erasing is done.
      if (OwnsWindowClass() && !(styles_[kStylePaint] & kPaintPlatformErase)) {
        RECT r;
        GetClientRect(hwnd_, &r);
        if (PaintBackground(reinterpret_cast<HDC>(wParam), r)) return 1;
      }
      break;
    case WM_SIZE:
      // A minimized window reports a zero client size, and laying out from it would squash the
      // anchored children.
      if (wParam != SIZE_MINIMIZED) HandleSized();
      break;
    case WM_LBUTTONUP:
      // Own-class windows fire Click when the left button is released; platform controls fire it
      // through WM_COMMAND instead.
      if (OwnsWindowClass()) {
        EventArgs args;
        Click.Fire(this, args);
      }
      break;
    case WM_SETFOCUS: {
      EventArgs args;
      GotFocus.Fire(this, args);
      break;
    }
    case WM_KILLFOCUS: {
      EventArgs args;
      LostFocus.Fire(this, args);
      break;
    }
    case kToolkitMessage:
      if (wParam == kRefreshBackground) {
        // A fixed brush stays as it is. Other brushes, and a gradient strip, are dropped so they
        // are rebuilt from the new state.
        if (EffectiveMode(styles_[kStyleBack]) != kBackFixedBrush) DeleteBackBrush();
        if (EffectiveMode(styles_[kStyleBack]) == kBackGradient) DropBitmap();
        OnBackgroundChanged();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefaultProc(message, wParam, lParam);
}

LRESULT CALLBACK Control::ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = FromHandle(window);
  // WM_NCCREATE carries the control from CreateWindowFor and attaches it. Earlier messages, and
  // windows no control created, go to DefWindowProcW.
  if (control == nullptr && message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    control = static_cast<Control*>(create->lpCreateParams);
    if (control != nullptr) control->Attach(window);
  }
  if (control == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = control->WndProc(message, wParam, lParam);
  // WM_NCDESTROY is a window's last message, so the control is detached only after handling it.
  if (message == WM_NCDESTROY) control->Detach();
  return result;
}

LRESULT CALLBACK Control::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = FromHandle(window);
  if (control == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  WNDPROC base = control->baseProc_;
  LRESULT result = control->WndProc(message, wParam, lParam);
  // Detach puts the saved platform procedure back before the window goes away.
  if (message == WM_NCDESTROY) {
    control->Detach();
    (void)base;
  }
  return result;
}

}  // namespace cc::win
