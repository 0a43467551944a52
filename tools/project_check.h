// `velmora-pack check`: finds the mistakes in a project folder that the
// setup would silently ignore, each with the file, the line and the key:
// keys no part of the setup reads (with the nearest known key), values of the
// wrong type, page items and page types that do not exist, files that are
// not in the project, texts missing in a language, counted items with gaps,
// and keys set twice. `build` runs the same checks first.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pack {

enum class Severity { kError, kWarning };

struct Finding {
  std::string file;  // relative to the project folder ("pjcfg.ini")
  int line = 0;      // 1-based; 0 when the finding has no line
  std::string key;
  Severity severity = Severity::kError;
  std::string message;
  std::string suggestion;  // a known key, for "did you mean"; may be empty
};

// Checks the configuration text `config` (UTF-8) of the project in `dir`
// (files named by the configuration are looked for there).
std::vector<Finding> CheckConfig(const std::string& config, const std::filesystem::path& dir);

// Reads `dir`/pjcfg.ini and checks it; a missing or unreadable file, or one
// that is not UTF-8, is one error finding.
std::vector<Finding> CheckProject(const std::filesystem::path& dir);

bool HasErrors(const std::vector<Finding>& findings);

// "pjcfg.ini:12: error: s.c.Widht: no such key (did you mean s.c.Width?)"
std::string FormatFinding(const Finding& finding);
// One JSON object on one line: file, line, kind, key, message, suggestion.
std::string FindingJson(const Finding& finding);

}  // namespace pack
