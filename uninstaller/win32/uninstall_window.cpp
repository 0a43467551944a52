/*
 * Builds the uninstaller's window on the setup's wizard frame and drives it through three stages:
 * question, working and result. RunUninstallWindow writes the frame's title and button texts into
 * the configuration and builds the form. UninstallPages then adds one page whose controls serve
 * every stage and are shown or hidden per stage. A Next click at the question arms a timer, and
 * the timer handler runs the removal on the window's thread, with the page acting as the Progress
 * that receives status, detail and bar updates. The `stage` variable is shared by the click,
 * closing and timer handlers.
 */
#include "uninstaller/win32/uninstall_window.h"

#include <windows.h>

#include "core/exceptions.h"
#include "platform/platform.h"
#include "platform/progress.h"
#include "runtime/ins_form.h"
#include "runtime/lang_text.h"
#include "runtime/payload_loader.h"
#include "ui/frame_geometry.h"
#include "ui/win32/app.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/container.h"
#include "ui/win32/draw_actor.h"
#include "ui/win32/wizard_form.h"
#include "uninstaller/uninstall_texts.h"
#include "wizard/win32/wizard_prompts.h"

namespace uninstaller {
namespace {

using cc::Str;

// The key base of the uninstaller's pages: the frame reads the window
// title (".FTitle") and the button texts (".btnNext", ".btnCancel") under
// it.
constexpr char16_t kKeyBase[] = u"s.c.u";
// The only timer id the handler acts on. Next arms this timer instead of running the removal
// inside the click, so the click handler returns before the work begins.
constexpr UINT_PTR kStartTimer = 1;
// The bar, labels and question fit the frame's page rectangle.
constexpr int kAcross = cc::win::kAnchorTop | cc::win::kAnchorLeft | cc::win::kAnchorRight;

// The frame calls the returned loader by image name. It captures `platform` and `config` by
// reference, which is sound here because the form using it is local to RunUninstallWindow. An
// empty name, a payload file that cannot be loaded or an empty file yields nullptr, meaning no
// image.
cc::win::ImageLoader PayloadImages(Platform& platform, const cc::KeyArr& config) {
  return [&platform, &config](const Str& name) -> HBITMAP {
    std::string bytes;
    if (name.IsEmpty() || !LoadPayloadFile(platform, &config, name, &bytes) || bytes.empty()) return nullptr;
    return cc::win::DrawActor::LoadImageBytes(bytes.data(), bytes.size());
  };
}

// Creates a T, names it, places it in page coordinates and anchors it across, so it stretches with
// the page width. The page takes ownership through Add, and the pointer it returns is kept to
// reach the control later.
template <class T>
T* AddTo(cc::win::Control* parent, const char16_t* name, int x, int y, int width, int height) {
  auto control = std::make_unique<T>();
  control->SetName(Str(name));
  control->SetBounds(x, y, width, height);
  control->SetAnchor(kAcross);
  return parent->Add(std::move(control));
}

// The page inside the frame and the progress it shows.
class UninstallPages : public Progress {
 public:
  // Every control is made once, here; the stages only show and hide them. labMsg_ and labStatus_
  // share the position 5,5 because the progress stage hides labMsg_ and the other stages hide
  // labStatus_. During progress the rows sit at y 5, 24 and 44, and the result box sits below them
  // at y 70.
  UninstallPages(cc::win::WizardForm& form, cc::KeyArr& config, const Str& appName)
      : form_(form), config_(config), appName_(appName) {
    auto page = std::make_unique<cc::win::ControlContainer>();
    page->SetName(Str(u"pageUninstall"));
    // The project's background shows through, as on the setup's pages.
    page->ModifyStyle(cc::win::kStylePaint, 0, cc::win::kPaintTransparent);
    page_ = form.PageHost()->Add(std::move(page));
    labMsg_ = AddTo<cc::win::Label>(page_, u"labMsg", 5, 5, 590, 60);
    labMsg_->ModifyStyle(cc::win::kStyleWindow, 0, SS_NOPREFIX);
    labMsg_->ModifyStyle(cc::win::kStylePaint, 0, cc::win::kPaintTransparent);
    labStatus_ = AddTo<cc::win::Label>(page_, u"labStatus", 5, 5, 590, 17);
    labFiles_ = AddTo<cc::win::Label>(page_, u"labFiles", 5, 24, 590, 14);
    // SS_PATHELLIPSIS shortens a long path in its middle instead of wrapping it, and SS_NOPREFIX
    // keeps an '&' in a path from turning into an underline marker.
    labFiles_->ModifyStyle(cc::win::kStyleWindow, 0, SS_NOPREFIX | SS_PATHELLIPSIS);
    labStatus_->ModifyStyle(cc::win::kStylePaint, 0, cc::win::kPaintTransparent);
    labFiles_->ModifyStyle(cc::win::kStylePaint, 0, cc::win::kPaintTransparent);
    progBar_ = AddTo<cc::win::ProgressBar>(page_, u"progBar", 5, 44, 590, 17);
    // The range 0 to 100 matches the percent that SetBar receives.
    progBar_->SetRange(0, 100);
    textResult_ = AddTo<cc::win::TextBox>(page_, u"textResult", 5, 70, 590, 120);
    textResult_->SetMultiline(true);
    textResult_->SetReadOnly(true);
  }

  void ShowQuestion() {
    Show(kTextCaption, cc::win::kPageHideBack | cc::win::kPageNoBackEnable);
    labMsg_->SetText(UninstallText(config_, kTextQuestion, appName_));
    SetProgressVisible(false);
    textResult_->Hide();
    // No is the default: Enter must not remove anything by accident.
    form_.SetEnterButton(form_.CancelButton());
    // Moving the BS_DEFPUSHBUTTON style from Next to Cancel makes the button that looks like the
    // default agree with the Enter button. Focus is set only once Cancel has a window handle.
    form_.NextButton()->ModifyStyle(cc::win::kStyleWindow, BS_DEFPUSHBUTTON, 0);
    form_.CancelButton()->ModifyStyle(cc::win::kStyleWindow, 0, BS_DEFPUSHBUTTON);
    if (form_.CancelButton()->Created()) SetFocus(form_.CancelButton()->Handle());
  }

  void ShowProgress() {
    Show(kTextRemoving, cc::win::kPageNoBackEnable | cc::win::kPageHideBack | cc::win::kPageNoNextEnable |
                            cc::win::kPageHideNext | cc::win::kPageHideCancel);
    labMsg_->Hide();
    SetProgressVisible(true);
    // The removal that follows runs on this same thread, so the frame and its children are
    // repainted now, before the work starts.
    RedrawWindow(form_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }

  // Chooses the message by exit code. On kUninstallerLeftBehind the details list one leftover path
  // per line; any code that is neither removed nor left behind shows the outcome's error. The
  // details box is hidden when empty, as after a full removal. Cancel is hidden, and Next becomes
  // Close and answers Enter.
  void ShowResult(const RemovalOutcome& outcome) {
    Show(kTextCaption, cc::win::kPageHideBack | cc::win::kPageHideCancel);
    form_.NextButton()->SetText(UninstallText(config_, kTextClose));
    form_.SetEnterButton(form_.NextButton());
    SetProgressVisible(false);
    Str message;
    std::u16string details;
    if (outcome.exit_code == kUninstallerRemoved) {
      message = UninstallText(config_, kTextRemoved, appName_);
    } else if (outcome.exit_code == kUninstallerLeftBehind) {
      message = UninstallText(config_, kTextLeftBehind, appName_);
      for (const Str& path : outcome.left_behind) {
        details += path.View();
        details += u"\r\n";
      }
    } else {
      message = UninstallText(config_, kTextFailed, appName_);
      details = outcome.error.View();
    }
    labMsg_->SetText(message);
    labMsg_->Show();
    textResult_->SetText(Str(details));
    textResult_->SetVisible(!details.empty());
    if (form_.NextButton()->Created()) SetFocus(form_.NextButton()->Handle());
  }

  void SetStatus(const Str& text) override { labStatus_->SetText(text); }
  void SetDetail(const Str& text) override { labFiles_->SetText(text); }
  void SetBar(int percent) override { progBar_->SetValue(percent); }
  // The page has no list to append lines to, so status lines are dropped.
  void AddStatusLine(const Str&) override {}
  // The removal calls this while it runs on the window's thread; pumping keeps the window
  // painting. Nothing happens when no App is current.
  void PumpMessages() override {
    if (cc::win::App* app = cc::win::App::Current()) app->PumpPendingMessages();
  }

 private:
  // Lays the frame out with the page title `titleKey`.
  void Show(const char16_t* titleKey, int flags) {
    // Every stage is laid out under the uninstaller's key base, which is where the frame finds the
    // texts set by RunUninstallWindow, and every stage gets the top image. The subtitle is cleared
    // each time.
    form_.Layout(page_, flags | cc::win::kPageTopImage, Str(kKeyBase), 1, true);
    form_.TitleLabel()->SetText(UninstallText(config_, titleKey, appName_));
    form_.SubtitleLabel()->SetText(Str(u""));
  }
  void SetProgressVisible(bool on) {
    labStatus_->SetVisible(on);
    labFiles_->SetVisible(on);
    progBar_->SetVisible(on);
  }

  cc::win::WizardForm& form_;
  cc::KeyArr& config_;
  Str appName_;
  cc::win::ControlContainer* page_ = nullptr;
  cc::win::Label* labMsg_ = nullptr;
  cc::win::Label* labStatus_ = nullptr;
  cc::win::Label* labFiles_ = nullptr;
  cc::win::ProgressBar* progBar_ = nullptr;
  cc::win::TextBox* textResult_ = nullptr;
};

enum class Stage { kQuestion, kWorking, kResult };

}  // namespace

int RunUninstallWindow(Platform& platform, InsForm& logic, const Str& appName, const RemovalWork& work) {
  cc::KeyArr& config = logic.Config();
  // The frame reads the window title and the question's buttons under the
  // uninstaller's key base; the project's texts win, else the built-in ones.
  const Str lang = CurrentLanguage(config);
  config.Set(LangKey(lang, Str(u".s.c.u.FTitle")), UninstallText(config, kTextCaption, appName));
  config.Set(LangKey(lang, Str(u".s.c.u.btnNext")), UninstallText(config, kTextYes));
  config.Set(LangKey(lang, Str(u".s.c.u.btnCancel")), UninstallText(config, kTextNo));
  // Starts as cancelled, so closing at the question, or an exception thrown before the work
  // returns, yields kUninstallerCancelled.
  int code = kUninstallerCancelled;
  try {
    cc::win::App app;
    cc::win::WizardForm form(logic);
    form.SetImageLoader(PayloadImages(platform, config));
    // A frame that cannot be built ends the run as refused, before any question is asked.
    if (!form.Build()) return kUninstallerRefused;
    UninstallPages pages(form, config, appName);
    Stage stage = Stage::kQuestion;
    // At the question, Next moves to the working stage and arms the timer; at the result it closes
    // the window. During work, Next is hidden and the click does nothing.
    form.NextButton()->Click.Add([&](cc::win::Control*, cc::win::EventArgs&) {
      if (stage == Stage::kQuestion) {
        stage = Stage::kWorking;
        SetTimer(form.Handle(), kStartTimer, 10, nullptr);
      } else if (stage == Stage::kResult) {
        form.Close();
      }
    });
    // No, Escape and the close box end the question; nothing closes the
    // window while the removal runs.
    form.Closing.Add([&](cc::win::Control*, cc::win::CancelEventArgs& args) {
      // Only the working stage refuses to close, so the removal cannot be cut short halfway.
      if (stage == Stage::kWorking) args.cancel = true;
    });
    // Shows progress, runs the whole removal synchronously with prompts tied to the form, keeps
    // its exit code and then shows the result page.
    form.SetTimerHandler([&](UINT_PTR id) {
      if (id != kStartTimer) return;
      pages.ShowProgress();
      wizard::WizardPrompts prompts(form);
      RemovalOutcome outcome = work(pages, prompts);
      code = outcome.exit_code;
      stage = Stage::kResult;
      pages.ShowResult(outcome);
    });
    form.ApplyLoadDeclared();
    form.ApplyPageBackground(Str(kKeyBase));
    pages.ShowQuestion();
    // Runs the message loop until the form closes; only then is the form's handle destroyed.
    app.Run(&form);
    form.DestroyHandle();
  } catch (const cc::Exception& e) {
    OutputDebugStringA(e.what());
  }
  return code;
}

// The caption is built with an empty application name.
void ShowRefusal(InsForm& logic, const Str& reason) {
  cc::KeyArr& config = logic.Config();
  const Str text = UninstallText(config, kTextRefused) + Str(u"\r\n\r\n") + reason;
  const Str caption = UninstallText(config, kTextCaption, Str(u""));
  MessageBoxW(nullptr, cc::win::Wide(text), cc::win::Wide(caption), MB_OK | MB_ICONERROR);
}

}  // namespace uninstaller
