// The answers of a silent run ("/S"): nobody is there to ask, so every
// question gets the answer that loses nothing. Shared files are kept, a
// file that resists removal is passed over (it is then left behind,
// logged and removed at restart), and nothing is overwritten.
#pragma once

#include "platform/prompts.h"

class SetupLog;

class SilentPrompts : public Prompts {
 public:
  explicit SilentPrompts(SetupLog& log) : log_(log) {}
  int AskOverwrite(const OverwriteQuestion& question) override;
  FileErrorAnswer AskAbortRetryIgnore(const cc::Str& text, const cc::Str& caption) override;
  ConfirmAnswer AskOkCancel(const cc::Str& text, const cc::Str& caption) override;
  int AskRemoveShared(const OverwriteQuestion& question) override;

 private:
  SetupLog& log_;
};
