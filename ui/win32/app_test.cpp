/*
 * Exercises App and the basic controls with real windows on the test thread. The tests cover
 * single-instance refusal, a quit message that survives a pending-message pump, a Run loop that
 * ends when its form closes, and Control's style words, name atoms, handle lookup, Enter and
 * Escape buttons and anchoring.
 */
#include "ui/win32/app.h"

#include <gtest/gtest.h>

#include <string>

#include "core/exceptions.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/form.h"

namespace cc::win {
namespace {

std::u16string Message(const UserException& e) { return std::u16string(e.Message().View()); }

TEST(App, ASecondAppIsRefusedWithItsText) {
  App first;
  try {
    // Its constructor throws before it registers, so App::Current() still names the first App
    // afterwards.
    App second;
    FAIL() << "a second App was allowed";
  } catch (const UserException& e) {
    EXPECT_EQ(Message(e), kAppTwiceError);
  }
  EXPECT_EQ(App::Current(), &first);
}

TEST(App, PumpingPendingMessagesPostsTheQuitMessageAgain) {
  App app;
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 5, 0, 0);
  // The WM_USER message is dispatched to no window; the quit message stops the pump, which must
  // leave it in the queue for the check below.
  PostQuitMessage(7);
  EXPECT_FALSE(app.PumpPendingMessages());
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_TRUE(app.PumpPendingMessages());  // nothing left
}

TEST(App, RunEndsWhenTheFormCloses) {
  App app;
  Form form;
  form.SetClientSize(200, 100);
  Button* button = form.Add(std::make_unique<Button>());
  button->SetBounds(10, 10, 80, 23);
  button->Click.Add([&form](Control*, EventArgs&) { form.Close(); });
  form.Load.Add([button](Control*, EventArgs&) {
    // Posting rather than sending makes the click arrive through Run's loop after the form is
    // shown; the click handler closes the form, and its destroyed handle ends the loop.
    PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  });
  // Zero because the loop ended on the null handle, not on a WM_QUIT carrying a code.
  EXPECT_EQ(app.Run(&form), 0);
  EXPECT_FALSE(form.Created());
  // The App still holds the shared block, so the handle written by Run can still be read.
  EXPECT_NE(App::SharedMainWindow(), 0u);
}

// Words 0 and 1 reach the window at once; words 2 to 4 are the toolkit's.
TEST(Control, StyleWordChanges) {
  App app;
  Form form;
  Control* child = form.Add(std::make_unique<Control>());
  ASSERT_TRUE(form.CreateControl());
  struct Case {
    int word;
    uint32_t clear, set;
    LONG windowStyle, windowExStyle;  // bits expected on (-1: not checked)
  };
  // Each row sets or clears one bit and checks the stored word and, for words 0 and 1, the live
  // window's style as well.
  const Case cases[] = {
      {kStyleWindow, 0, WS_BORDER, WS_BORDER, -1},
      {kStyleWindow, WS_BORDER, 0, 0, -1},
      {kStyleExWindow, 0, WS_EX_CLIENTEDGE, -1, WS_EX_CLIENTEDGE},
      {kStylePaint, 0, kPaintTransparent, -1, -1},
      {kStyleBack, 0, kBackGradient, -1, -1},
  };
  for (const Case& c : cases) {
    child->ModifyStyle(c.word, c.clear, c.set);
    EXPECT_TRUE(child->HasStyle(c.word, c.set)) << c.word;
    EXPECT_EQ(child->Style(c.word) & c.clear, 0u) << c.word;
    LONG style = GetWindowLongW(child->Handle(), GWL_STYLE);
    if (c.windowStyle >= 0) {
      EXPECT_EQ(style & WS_BORDER, c.windowStyle) << c.word;
    }
    if (c.windowExStyle >= 0) {
      EXPECT_EQ(GetWindowLongW(child->Handle(), GWL_EXSTYLE) & c.windowExStyle, c.windowExStyle);
    }
    EXPECT_TRUE(style & WS_CHILD) << "the window stays a child";
  }
}

// The driver finds controls by the name atom; it goes with the window.
TEST(Control, WindowsCarryTheirNameUntilDestroyed) {
  App app;
  Form form;
  form.SetName(u"frmTest");
  Button* button = form.Add(std::make_unique<Button>());
  button->SetName(u"btnProbeName");
  ASSERT_TRUE(form.CreateControl());
  wchar_t name[64] = {};
  // The property holds a global atom in its handle-sized value, and the atom's name is read back
  // with GlobalGetAtomNameW.
  ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(button->Handle(), kNameProperty)));
  ASSERT_NE(atom, 0);
  GlobalGetAtomNameW(atom, name, 64);
  EXPECT_STREQ(name, L"btnProbeName");
  EXPECT_NE(GetPropW(form.Handle(), kNameProperty), nullptr);
  form.DestroyHandle();
  // The atom is deleted with the window, so the name no longer exists in the global atom table.
  EXPECT_EQ(GlobalFindAtomW(L"btnProbeName"), 0);
}

// A window leads to its control while it lives; once destroyed, its handle
// (which the system may give to a new window) leads nowhere.
TEST(Control, WindowsLeadToTheirControlUntilDestroyed) {
  App app;
  Form form;
  Button* button = form.Add(std::make_unique<Button>());
  ASSERT_TRUE(form.CreateControl());
  const HWND formWindow = form.Handle(), buttonWindow = button->Handle();
  EXPECT_EQ(Control::FromHandle(formWindow), &form);
  EXPECT_EQ(Control::FromHandle(buttonWindow), button);
  EXPECT_EQ(Control::FromHandle(GetDesktopWindow()), nullptr);
  form.DestroyHandle();
  EXPECT_EQ(Control::FromHandle(formWindow), nullptr);
  EXPECT_EQ(Control::FromHandle(buttonWindow), nullptr);
}

TEST(Form, EnterAndEscapePressTheirButtons) {
  App app;
  Form form;
  Button* ok = form.Add(std::make_unique<Button>());
  Button* cancel = form.Add(std::make_unique<Button>());
  form.SetEnterButton(ok);
  form.SetEscapeButton(cancel);
  std::string pressed;
  ok->Click.Add([&pressed](Control*, EventArgs&) { pressed += "enter "; });
  cancel->Click.Add([&pressed](Control*, EventArgs&) { pressed += "escape "; });
  ASSERT_TRUE(form.CreateControl());
  for (WPARAM key : {static_cast<WPARAM>(VK_RETURN), static_cast<WPARAM>(VK_ESCAPE)}) {
    // The key is addressed to the OK button, so PreTranslate reaches the form's handler only by
    // climbing from the button to its parent.
    MSG msg = {ok->Handle(), WM_KEYDOWN, key, 0, 0, {0, 0}};
    EXPECT_TRUE(App::PreTranslate(&msg));
  }
  EXPECT_EQ(pressed, "enter escape ");
  cancel->SetEnabled(false);
  MSG msg = {ok->Handle(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  App::PreTranslate(&msg);
  EXPECT_EQ(pressed, "enter escape ") << "a disabled button is not pressed";
}

// The real window follows the anchor rule when its form is resized.
TEST(Control, AnchoredChildrenFollowTheirForm) {
  App app;
  Form form;
  form.SetClientSize(600, 600);
  Button* button = form.Add(std::make_unique<Button>());
  // The button starts 8 pixels from the right edge (600 - 502 - 90) and 9 pixels from the bottom
  // (600 - 568 - 23).
  button->SetBounds(502, 568, 90, 23);
  button->SetAnchor(kAnchorBottom | kAnchorRight);
  ASSERT_TRUE(form.CreateControl());
  form.SetClientSize(500, 355);
  RECT r;
  GetWindowRect(button->Handle(), &r);
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
  // Those margins are kept: left is 500 - 8 - 90 = 402 and top is 355 - 9 - 23 = 323, and the
  // width does not change.
  EXPECT_EQ(r.left, 402);
  EXPECT_EQ(r.top, 323);
  EXPECT_EQ(r.right - r.left, 90);
}

}  // namespace
}  // namespace cc::win
