/*
 * Answers every install question of a silent setup at once: each Ask method writes one setup-log
 * line naming the question and its answer, then returns that fixed answer without waiting for
 * anyone.
 */
#include "wizard/silent_prompts.h"

#include "runtime/setup_log.h"

namespace wizard {

namespace {

// A question's text on one log line.
cc::Str OneLine(const cc::Str& text) {
  // A null text logs as empty; CRLF is replaced before LF, so a Windows line break becomes one
  // blank rather than two.
  cc::Str line = text.IsNull() ? cc::Str(u"") : text;
  line.Replace(u"\r\n", u" ");
  line.Replace(u"\n", u" ");
  return line;
}

}  // namespace

int SilentPrompts::AskOverwrite(const OverwriteQuestion& question) {
  log_.Line(u"Silent answer to the overwrite question: replace only when older:%s", question.target);
  return kOverwriteReplaceOlder;
}

FileErrorAnswer SilentPrompts::AskAbortRetryIgnore(const cc::Str& text, const cc::Str&) {
  log_.Line(u"Silent answer Abort to: %s", OneLine(text));
  return FileErrorAnswer::kAbort;
}

ConfirmAnswer SilentPrompts::AskOkCancel(const cc::Str& text, const cc::Str&) {
  log_.Line(u"Silent answer OK to: %s", OneLine(text));
  return ConfirmAnswer::kOk;
}

int SilentPrompts::AskRemoveShared(const OverwriteQuestion& question) {
  log_.Line(u"Silent answer to the shared-file question: keep:%s", question.target);
  return kRemoveSharedKeep;
}

}  // namespace wizard
