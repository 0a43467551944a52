/*
 * Answers every question of a silent run without asking anyone: an overwrite is skipped, a failing
 * file is ignored, a confirmation is cancelled and a shared file is kept. Each answer is first
 * logged with the question's target or text.
 */
#include "uninstaller/silent_prompts.h"

#include "runtime/setup_log.h"

int SilentPrompts::AskOverwrite(const OverwriteQuestion& question) {
  log_.Line(u"Silent: kept %s", question.target);
  return kOverwriteSkip;
}

FileErrorAnswer SilentPrompts::AskAbortRetryIgnore(const cc::Str& text, const cc::Str&) {
  log_.Line(u"Silent: passed over: %s", text);
  return FileErrorAnswer::kIgnore;
}

ConfirmAnswer SilentPrompts::AskOkCancel(const cc::Str& text, const cc::Str&) {
  log_.Line(u"Silent: declined: %s", text);
  return ConfirmAnswer::kCancel;
}

int SilentPrompts::AskRemoveShared(const OverwriteQuestion& question) {
  log_.Line(u"Silent: shared file kept: %s", question.target);
  return kRemoveSharedKeep;
}
