// The answers of a setup that runs without anyone at the screen (/S): each
// question the engines put gets the answer that loses nothing, at once,
// and the setup log says which question got which answer.
//
//   an earlier installation in the folder      OK: removed first, as an upgrade does
//   a file that exists (the project asks)       replace it only when it is older
//   a file that cannot be written or removed    Abort, the reason in the log
//   a shared file of the earlier installation   keep it
#pragma once

#include "platform/prompts.h"

class SetupLog;

namespace wizard {

class SilentPrompts : public Prompts {
 public:
  explicit SilentPrompts(SetupLog& log) : log_(log) {}

  // kOverwriteReplaceOlder: a newer file that is there already stays, an
  // older one is replaced. Never "replace all", which would also replace
  // newer files that the project leaves to the user.
  int AskOverwrite(const OverwriteQuestion& question) override;
  // kAbort: retrying cannot help without someone to free the file, and
  // ignoring would report an incomplete installation as a success.
  FileErrorAnswer AskAbortRetryIgnore(const cc::Str& text, const cc::Str& caption) override;
  // kOk: an earlier installation in the chosen folder is removed first.
  ConfirmAnswer AskOkCancel(const cc::Str& text, const cc::Str& caption) override;
  // kRemoveSharedKeep: another program may still use the file.
  int AskRemoveShared(const OverwriteQuestion& question) override;

 private:
  SetupLog& log_;
};

}  // namespace wizard
