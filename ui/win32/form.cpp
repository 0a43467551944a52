#include "ui/win32/form.h"

#include <string>

#include "core/exceptions.h"
#include "ui/win32/app.h"

namespace cc::win {

Form::Form() {
  styles_[kStyleWindow] = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  SetVisible(false);
}

Form::~Form() { DestroyHandle(); }

void Form::SetClientSize(int width, int height) {
  RECT r = {0, 0, width, height};
  AdjustWindowRectEx(&r, styles_[kStyleWindow], FALSE, styles_[kStyleExWindow]);
  const Bounds& b = GetBounds();
  if (!Created()) {
    // The children are placed against the client area the window will have.
    StoreBounds({b.x, b.y, r.right - r.left, r.bottom - r.top});
    return;
  }
  SetBounds(b.x, b.y, r.right - r.left, r.bottom - r.top);
}

void Form::CenterToScreen() {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Bounds& b = GetBounds();
  int x = work.left + (work.right - work.left - b.width) / 2;
  int y = work.top + (work.bottom - work.top - b.height) / 2;
  SetLocation(x < work.left ? work.left : x, y < work.top ? work.top : y);
}

void Form::SetCloseBoxEnabled(bool enabled) {
  ModifyStyle(kStyleBack, kFormCloseDisabled, enabled ? 0 : kFormCloseDisabled);
  ApplyCloseBox();
}

void Form::ApplyCloseBox() {
  if (!Created()) return;
  HMENU menu = GetSystemMenu(hwnd_, FALSE);
  if (menu == nullptr) return;
  UINT state = CloseBoxEnabled() ? MF_ENABLED : (MF_DISABLED | MF_GRAYED);
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | state);
}

void Form::SetMinimizeBox(bool on) { ModifyStyle(kStyleWindow, WS_MINIMIZEBOX, on ? WS_MINIMIZEBOX : 0); }

bool Form::Close() {
  if (!Created()) return true;
  CancelEventArgs args;
  Closing.Fire(this, args);
  if (args.cancel) return false;
  DestroyHandle();
  return true;
}

void Form::ShowForm() {
  if (!Created()) CreateControl();
  Show();
}

void Form::OnCreated() {
  ApplyCloseBox();
  if (!loaded_) {
    loaded_ = true;
    EventArgs args;
    Load.Fire(this, args);
  }
}

bool Form::PressButton(Control* button) {
  if (button == nullptr || !button->Created() || !button->Visible() ||
      !IsWindowEnabled(button->Handle())) {
    return false;
  }
  // As the dialog manager does: the parent hears of a click.
  SendMessageW(GetParent(button->Handle()), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(button->Handle()));
  return true;
}

namespace {

bool IsEditBox(HWND window, UINT code) { return (code & DLGC_HASSETSEL) != 0 && window != nullptr; }

bool IsReadOnly(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0; }

// Whether the focused control keeps key `vk` for itself rather than the
// form: an open drop-down list its Return and Escape, a multi-line text
// one can type into its Return. A read-only text (the licence) keeps
// neither, nor Tab: a keyboard user must be able to leave it.
bool FocusKeepsKey(HWND focus, MSG* msg) {
  if (focus == nullptr) return false;
  UINT code = static_cast<UINT>(SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
  const WPARAM vk = msg->wParam;
  if (IsEditBox(focus, code)) {
    if (vk != VK_RETURN) return false;
    return (GetWindowLongW(focus, GWL_STYLE) & ES_MULTILINE) && !IsReadOnly(focus) &&
           (code & DLGC_WANTALLKEYS);
  }
  if (vk == VK_TAB) return (code & DLGC_WANTTAB) != 0;
  return (code & DLGC_WANTALLKEYS) != 0;
}

bool IsPushButton(HWND window) {
  if (window == nullptr) return false;
  UINT code = static_cast<UINT>(SendMessageW(window, WM_GETDLGCODE, 0, 0));
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The first window under `parent` (in Tab order, into control parents)
// that Tab stops at.
HWND FirstTabStopIn(HWND parent) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    LONG style = GetWindowLongW(child, GWL_STYLE);
    if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
    if (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      if (HWND inner = FirstTabStopIn(child)) return inner;
    } else if (style & WS_TABSTOP) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

void Form::FocusWindow(HWND window) {
  if (window == nullptr) return;
  UINT code = static_cast<UINT>(SendMessageW(window, WM_GETDLGCODE, 0, 0));
  if (IsEditBox(window, code) && !IsReadOnly(window)) SendMessageW(window, EM_SETSEL, 0, -1);
  SetFocus(window);
}

bool Form::FocusFirstIn(Control* container) {
  if (container == nullptr || !container->Created()) return false;
  HWND first = FirstTabStopIn(container->Handle());
  if (first == nullptr) return false;
  FocusWindow(first);
  return true;
}

bool Form::EnsureFocus() {
  if (!Created()) return false;
  HWND focus = GetFocus();
  if (focus != nullptr && (focus == hwnd_ || IsChild(hwnd_, focus))) return true;
  if (GetActiveWindow() != hwnd_) return false;
  if (enterButton_ != nullptr && enterButton_->Created() && IsWindowVisible(enterButton_->Handle()) &&
      IsWindowEnabled(enterButton_->Handle())) {
    FocusWindow(enterButton_->Handle());
    return true;
  }
  if (FocusFirstIn(this)) return true;
  SetFocus(hwnd_);  // nothing to stop at: the keys at least reach the form
  return true;
}

void Form::MoveFocus(bool backwards) {
  HWND focus = GetFocus();
  bool inside = focus != nullptr && focus != hwnd_ && IsChild(hwnd_, focus);
  HWND next = GetNextDlgTabItem(hwnd_, inside ? focus : nullptr, backwards ? TRUE : FALSE);
  if (next != nullptr) FocusWindow(next);
}

// As the dialog manager's WM_NEXTDLGCTL: to `target`, or (with
// `toNextAfter`) to the control Tab reaches after it; a label's mnemonic
// uses both, to land on the control that the label names.
void Form::MoveFocusTo(HWND target, bool toNextAfter) {
  if (toNextAfter) {
    HWND next = GetNextDlgTabItem(hwnd_, target, FALSE);
    if (next != nullptr) FocusWindow(next);
    return;
  }
  if (target != nullptr && IsWindowEnabled(target)) FocusWindow(target);
}

bool Form::PressReturn(MSG*) {
  HWND focus = GetFocus();
  // A focused push button is the one Return presses, as Space would.
  if (focus != nullptr && IsChild(hwnd_, focus) && IsPushButton(focus) && IsWindowEnabled(focus)) {
    SendMessageW(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                 reinterpret_cast<LPARAM>(focus));
    return true;
  }
  return PressButton(enterButton_);
}

bool Form::PreTranslateKey(MSG* msg, int modifiers) {
  if (msg->hwnd == hwnd_ && GetFocus() == nullptr && EnsureFocus()) {
    // Without a focused window the keys came as system keys to the form;
    // unless Alt is down they are ordinary keys for the control that now
    // has the focus.
    const bool altDown = (msg->lParam & (1 << 29)) != 0;
    if (!altDown && msg->message == WM_SYSKEYDOWN) msg->message = WM_KEYDOWN;
    if (!altDown && msg->message == WM_SYSKEYUP) msg->message = WM_KEYUP;
    if (GetFocus() != nullptr) msg->hwnd = GetFocus();
  }
  if (msg->message == WM_KEYDOWN && !(modifiers & (kModifierCtrl | kModifierAlt)) &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_TAB) &&
      !FocusKeepsKey(GetFocus(), msg)) {
    // Handled here even when no button can be pressed: the dialog manager
    // would otherwise send its OK or Cancel command, which the toolkit
    // would take for a click on the focused control.
    if (msg->wParam == VK_RETURN) {
      PressReturn(msg);
    } else if (msg->wParam == VK_ESCAPE) {
      PressButton(escapeButton_);
    } else {
      MoveFocus((modifiers & kModifierShift) != 0);
    }
    return true;
  }
  return IsDialogMessageW(hwnd_, msg) != FALSE;
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_NEXTDLGCTL:
      // The dialog manager asks its window for this (a label's mnemonic,
      // the arrow keys); a form is not a dialog of the platform's.
      if (LOWORD(lParam) != 0) {
        MoveFocusTo(reinterpret_cast<HWND>(wParam), false);
      } else if (GetFocus() != nullptr && IsChild(hwnd_, GetFocus())) {
        // wParam 0: the next control after the focus; else the one before.
        if (wParam == 0) {
          MoveFocusTo(GetFocus(), true);
        } else {
          MoveFocus(true);
        }
      }
      return 0;
    case WM_SYSCOMMAND:
      // A disabled close box also refuses Alt+F4.
      if ((wParam & 0xFFF0) == SC_CLOSE && !CloseBoxEnabled()) return 0;
      break;
    case WM_DESTROY: {
      EventArgs args;
      Closed.Fire(this, args);
      break;
    }
    default:
      break;
  }
  return Container::WndProc(message, wParam, lParam);
}

int Form::ShowDialog(Control* owner) {
  HWND ownerWindow = owner != nullptr ? owner->Handle() : nullptr;
  try {
    if (!Created()) {
      if (ownerWindow != nullptr) {
        // The owner of a top-level window is given at creation.
        styles_[kStyleWindow] |= WS_POPUP;
      }
      if (!CreateControl()) throw UserException(kShowDialogError);
      if (ownerWindow != nullptr) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWindow));
    }
    dialogResult_ = 0;
    if (ownerWindow != nullptr) EnableWindow(ownerWindow, FALSE);
    Show();
    SetForegroundWindow(hwnd_);
    MSG msg;
    while (Created()) {
      BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop ends too
        break;
      }
      if (got < 0) break;
      App::DispatchOne(&msg);
    }
    if (ownerWindow != nullptr) {
      EnableWindow(ownerWindow, TRUE);
      SetForegroundWindow(ownerWindow);
    }
    return dialogResult_;
  } catch (const std::exception& e) {
    if (ownerWindow != nullptr) EnableWindow(ownerWindow, TRUE);
    std::string line = "[Form::ShowDialog]Exception Error:";
    line += e.what();
    OutputDebugStringA(line.c_str());
    return -1;
  }
}

Dialog::Dialog() {
  styles_[kStyleWindow] = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  styles_[kStyleExWindow] = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
}

}  // namespace cc::win
