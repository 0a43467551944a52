/*
 * Gives container windows clipping of their children and the control-parent style, and paints two
 * container kinds itself. GroupPanel draws an etched frame whose top edge runs through the middle
 * of its caption. ControlContainer draws its text word-wrapped inside its margins and otherwise
 * leaves painting to Container. Every other message goes to the base window procedure.
 */
#include "ui/win32/container.h"

namespace cc::win {

// A container is a control parent: the dialog manager's Tab, arrows and
// mnemonics look into it for the controls it holds.
Container::Container() {
  styles_[kStyleWindow] |= WS_CLIPCHILDREN;
  styles_[kStyleExWindow] |= WS_EX_CONTROLPARENT;
}

LRESULT GroupPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return Panel::WndProc(message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT r;
  GetClientRect(hwnd_, &r);
  HGDIOBJ oldFont = SelectObject(dc, Font() != nullptr ? Font() : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  // The frame starts half a text line down, so the caption written at the top sits across its
  // upper edge.
  r.top += tm.tmHeight / 2;
  DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
  Str text = Text();
  if (!text.IsEmpty()) {
    // An opaque background behind the caption blanks out the part of the frame line it covers, in
    // the back colour or else the dialog face.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, BackColor() == kNoColour ? GetSysColor(COLOR_BTNFACE) : BackColor());
    if (TextColor() != kNoColour) ::SetTextColor(dc, TextColor());
    TextOutW(dc, 8, 0, Wide(text), text.GetLength());
  }
  // The previous font goes back into the DC before EndPaint.
  SelectObject(dc, oldFont);
  EndPaint(hwnd_, &ps);
  return 0;
}

void ControlContainer::SetText(const Str& text) {
  Container::SetText(text);
  // The text is drawn in WM_PAINT rather than by the window itself, so a new text needs a repaint.
  Invalidate();
}

LRESULT ControlContainer::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return Container::WndProc(message, wParam, lParam);
  Str text = Text();
  // With no text there is nothing to draw, and the base procedure handles the paint.
  if (text.IsEmpty()) return Container::WndProc(message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT r;
  GetClientRect(hwnd_, &r);
  r.left += margins_.left;
  r.top += margins_.top;
  r.right -= margins_.right;
  r.bottom -= margins_.bottom;
  HGDIOBJ oldFont = SelectObject(dc, Font() != nullptr ? Font() : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, TextColor() == kNoColour ? GetSysColor(COLOR_WINDOWTEXT) : TextColor());
  DrawTextW(dc, Wide(text), text.GetLength(), &r, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  EndPaint(hwnd_, &ps);
  return 0;
}

}  // namespace cc::win
