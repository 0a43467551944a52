// The platform's progress and prompts lent to one run (an install, a
// removal) for as long as this object lives, and given back after it: the
// engines report through the platform they receive, while each run brings
// its own window or log to report to.
#pragma once

#include "platform/platform.h"

class LentSeams {
 public:
  LentSeams(Platform& platform, Progress& progress, Prompts& prompts)
      : platform_(platform), progress_(platform.progress), prompts_(platform.prompts) {
    platform.progress = &progress;
    platform.prompts = &prompts;
  }
  ~LentSeams() {
    platform_.progress = progress_;
    platform_.prompts = prompts_;
  }
  LentSeams(const LentSeams&) = delete;
  LentSeams& operator=(const LentSeams&) = delete;

 private:
  Platform& platform_;
  Progress* progress_;
  Prompts* prompts_;
};
