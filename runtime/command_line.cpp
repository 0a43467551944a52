/*
 * Parses the setup's argument text into a SetupCommandLine. Parse skips blanks and cuts the line
 * into arguments with ReadArgument, except for an unquoted /D=, which takes the rest of the line.
 * Each argument goes to Take, which tries the switch, value and list matchers in turn until one
 * claims it. A problem never stops parsing: Problem keeps only the first message, and later valid
 * arguments are still filled in.
 */
#include "runtime/command_line.h"

#include <string>
#include <string_view>

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Only the ASCII letters A to Z are folded, so any other letter must match exactly.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// A prefix test, so a name ending in '=' matches an argument that carries a value. For example,
// "/LANG=" matches "/lang=de-DE".
bool StartsWithName(std::u16string_view text, std::u16string_view name) {
  if (text.size() < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Lower(text[i]) != Lower(name[i])) return false;
  }
  return true;
}

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads one argument from `pos` (at a non-blank character): quotes switch
// quoting on and off and are dropped; an unquoted blank ends it.
std::u16string ReadArgument(std::u16string_view line, size_t* pos) {
  std::u16string arg;
  bool quoted = false;
  size_t i = *pos;
  for (; i < line.size(); ++i) {
    char16_t c = line[i];
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsBlank(c)) break;
    arg.push_back(c);
  }
  *pos = i;
  return arg;
}

class Parser {
 public:
  explicit Parser(SetupCommandLine* out) : out_(*out) {}

  void Parse(std::u16string_view line) {
    size_t pos = 0;
    for (;;) {
      while (pos < line.size() && IsBlank(line[pos])) ++pos;
      if (pos >= line.size()) return;
      // An unquoted /D= owns the rest of the line: deployment tools pass
      // folders with blanks that way.
      if (StartsWithName(line.substr(pos), u"/D=") && pos + 3 < line.size() && line[pos + 3] != u'"') {
        std::u16string_view rest = TrimBlanks(line.substr(pos + 3));
        // The argument is rebuilt with "/D=" in front so that Value checks it and stores it like
        // any other value option. The trimmed rest cannot be empty here, because a non-blank
        // character followed the '='.
        Take(u"/D=" + std::u16string(rest));
        return;
      }
      Take(ReadArgument(line, &pos));
    }
  }

 private:
  // Only the first problem is kept. Later problems are dropped, so the message names the earliest
  // bad argument.
  void Problem(const std::u16string& text) {
    if (out_.error.IsEmpty()) out_.error = cc::Str(text);
  }

  // A value option: "/NAME=" followed by the value, given once.
  bool Value(const std::u16string& arg, std::u16string_view name, cc::Str* target) {
    if (!StartsWithName(arg, name)) return false;
    std::u16string_view value = TrimBlanks(std::u16string_view(arg).substr(name.size()));
    std::u16string spelled(arg.substr(0, name.size()));
    if (value.empty()) {
      Problem(u"the argument '" + arg + u"' needs a value after the '='");
    } else if (!target->IsNull()) {
      Problem(u"the argument '" + spelled + u"' is given twice");
    } else {
      *target = cc::Str(value);
    }
    return true;
  }

  // The lengths must be equal, so "/Silent" never matches "/S". A repeat is reported but still
  // counts as matched.
  bool Switch(const std::u16string& arg, std::u16string_view name, bool* target) {
    if (arg.size() != name.size() || !StartsWithName(arg, name)) return false;
    if (*target) Problem(u"the argument '" + arg + u"' is given twice");
    *target = true;
    return true;
  }

  // "a,!b, c": names trimmed; an empty name or a lone "!" is a problem.
  bool List(const std::u16string& arg, std::u16string_view name, bool* given,
            std::vector<NamedChoice>* target) {
    if (!StartsWithName(arg, name)) return false;
    if (*given) {
      Problem(u"the argument '" + std::u16string(arg.substr(0, name.size())) + u"' is given twice");
      return true;
    }
    *given = true;
    std::u16string_view rest = std::u16string_view(arg).substr(name.size());
    if (TrimBlanks(rest).empty()) {
      Problem(u"the argument '" + arg + u"' needs a list of names after the '='");
      return true;
    }
    for (;;) {
      // For the last item, find returns npos, and substr(0, npos) takes the whole of what remains.
      size_t comma = rest.find(u',');
      std::u16string_view item = TrimBlanks(rest.substr(0, comma));
      NamedChoice choice;
      if (!item.empty() && item.front() == u'!') {
        choice.include = false;
        item = TrimBlanks(item.substr(1));
      }
      if (item.empty()) {
        Problem(u"the argument '" + arg + u"' has an empty name in its list");
      } else {
        choice.name = cc::Str(item);
        target->push_back(choice);
      }
      if (comma == std::u16string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    return true;
  }

  // The local flags let Switch match /ALLUSERS and /CURRENTUSER without the repeat check that a
  // field would get; the real three-state value in out_.allUsers is checked afterwards. Example:
  // "/ALLUSERS /CURRENTUSER" reports that the two exclude each other and ends with 0, so the last
  // one wins.
  void Take(const std::u16string& arg) {
    bool allUsers = false, currentUser = false;
    if (Switch(arg, u"/S", &out_.silent) || Switch(arg, u"/?", &out_.help) ||
        Switch(arg, u"/NOGROUP", &out_.noGroup) || Switch(arg, u"/NORESTART", &out_.noRestart) ||
        Switch(arg, u"/RUN", &out_.run) || Value(arg, u"/D=", &out_.folder) ||
        Value(arg, u"/LANG=", &out_.language) || Value(arg, u"/TYPE=", &out_.type) ||
        Value(arg, u"/GROUP=", &out_.group) || Value(arg, u"/LOG=", &out_.logFile) ||
        List(arg, u"/COMPONENTS=", &out_.hasComponents, &out_.components) ||
        List(arg, u"/TASKS=", &out_.hasTasks, &out_.tasks)) {
    } else if (Switch(arg, u"/ALLUSERS", &allUsers) || Switch(arg, u"/CURRENTUSER", &currentUser)) {
      int wanted = allUsers ? 1 : 0;
      if (out_.allUsers == wanted) Problem(u"the argument '" + arg + u"' is given twice");
      else if (out_.allUsers >= 0) Problem(u"the arguments '/ALLUSERS' and '/CURRENTUSER' exclude each other");
      out_.allUsers = wanted;
    } else {
      Problem(u"unknown argument '" + arg + u"' (/? shows the usage)");
    }
    // This runs after every argument, which catches /GROUP= and /NOGROUP in either order. Repeated
    // hits add nothing, because only the first problem is kept.
    if (out_.noGroup && !out_.group.IsNull()) {
      Problem(u"the arguments '/GROUP=' and '/NOGROUP' exclude each other");
    }
  }

  SetupCommandLine& out_;
};

}  // namespace

// /S, /?, /LOG=, /NORESTART and /RUN change no choice made on a page, so they are left out of this
// test.
bool SetupCommandLine::HasChoices() const {
  return !folder.IsNull() || !language.IsNull() || !type.IsNull() || hasComponents || hasTasks ||
         !group.IsNull() || noGroup || allUsers >= 0;
}

SetupCommandLine ParseSetupCommandLine(const cc::Str& arguments) {
  SetupCommandLine result;
  Parser(&result).Parse(arguments.View());
  return result;
}

// Must match the switches that Take accepts. Each line ends in "\r\n".
cc::Str SetupUsageText() {
  return cc::Str(
      u"setup.exe [/S] [/D=FOLDER] [/LANG=CODE] [/TYPE=N|NAME] [/COMPONENTS=a,!b]\r\n"
      u"          [/TASKS=a,!b] [/GROUP=NAME | /NOGROUP] [/ALLUSERS | /CURRENTUSER]\r\n"
      u"          [/LOG=FILE] [/NORESTART] [/RUN] [/?]\r\n"
      u"\r\n"
      u"/S             no window: every choice is its default or the one given here\r\n"
      u"/D=FOLDER      the application folder, absolute; the rest of the line, blanks included\r\n"
      u"/LANG=CODE     the language, one of the setup's (de-DE)\r\n"
      u"/TYPE=N|NAME   the setup type, by number or name\r\n"
      u"/COMPONENTS=   the components by name; !name leaves one out\r\n"
      u"/TASKS=        shortcuts, associations and services by name; !name leaves one out\r\n"
      u"/GROUP=NAME    the start-menu folder; /NOGROUP makes none\r\n"
      u"/ALLUSERS      for all users; /CURRENTUSER for the current user only\r\n"
      u"/LOG=FILE      the setup log written to FILE as well\r\n"
      u"/NORESTART     never restart Windows (exit code 3010 says a restart is needed)\r\n"
      u"/RUN           start the program and show the readme at the end of a silent install\r\n"
      u"\r\n"
      u"Exit codes: 0 installed, 1 failed, 2 cancelled, 3 no valid page, 4 bad command line,\r\n"
      u"3010 installed, restart needed.\r\n");
}
