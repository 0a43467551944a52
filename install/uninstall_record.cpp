/*
 * Builds, encodes, writes and reads back an installation's record file. RecordText keeps the plain
 * text and its escaped form in step, one line per AddLine. Encoding escapes the text, enciphers it
 * with the record key, and prefixes the result with the UTF-8 byte order mark. Decoding trims
 * trailing breaks and blanks, deciphers the rest, and parses it into a KeyArr.
 */
#include "install/uninstall_record.h"

#include "core/cipher.h"
#include "core/cipher_keys.h"
#include "platform/file_helpers.h"
#include "platform/file_system.h"

namespace {

// The text is enciphered as UTF-8 bytes, and the cipher text follows a UTF-8 byte order mark.
std::string EncipherEscaped(std::string_view escaped) {
  cc::Str base64 = cc::EncipherText(reinterpret_cast<const uint8_t*>(escaped.data()),
                                    static_cast<int>(escaped.size()), cc::kRecordKey,
                                    cc::kRecordKeyLength, cc::kCipherExtraRounds);
  return std::string(ByteOrderMark(cc::kCodePageUtf8)) + base64.ToUtf8();
}

}  // namespace

// The parser strips a line's outer blanks; a value's last blank is written
// as this escape, which it turns back into a blank at the end of a value.
// Records written before it existed never hold it: their backslashes are
// all doubled.
constexpr std::string_view kFinalBlankEscape = "\\x20";

// Backslashes are doubled and line breaks escaped so that the value stays on its line; a final
// blank becomes the escape. For example, the value "C:\a " is written as C:\\a\x20.
std::string EscapeRecordValue(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size() + 8);
  const bool finalBlank = !value.empty() && value.back() == ' ';
  if (finalBlank) value.remove_suffix(1);
  for (char c : value) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else {
      escaped += c;
    }
  }
  if (finalBlank) escaped += kFinalBlankEscape;
  return escaped;
}

// Both texts are restarted here with the section header, so a RecordText can be used again from
// scratch.
void RecordText::Start(const cc::Str& appFolder, const cc::Str& appName) {
  text_ = "[Log]\r\n";
  escaped_ = text_;
  AddLine(u"AppDir=", appFolder);
  AddLine(u"AppName=", appName);
}

// Keys go in unescaped; only the value's escaped form differs between the two texts.
void RecordText::AddLine(const char16_t* key, const cc::Str& value) {
  const std::string keyText = cc::Str(key).ToUtf8();
  const std::string valueText = value.ToUtf8();
  text_ += keyText + valueText + "\r\n";
  escaped_ += keyText + EscapeRecordValue(valueText) + "\r\n";
}

// The text is escaped one line at a time. A blank is escaped only after a line's '=' and only just
// before the line ends. For example, "AppName=Demo \r\n" becomes "AppName=Demo\x20\r\n", while a
// blank that ends "[Log] " stays as it is. Line breaks are kept, since they separate the lines.
std::string EscapeRecordText(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size() + utf8.size() / 8);
  bool inValue = false;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\n') inValue = false;
    if (c == '=') inValue = true;
    // A value's last blank: the line ends after it.
    const bool lineEnds = i + 1 == utf8.size() || utf8[i + 1] == '\r' || utf8[i + 1] == '\n';
    if (c == ' ' && inValue && lineEnds) {
      escaped += kFinalBlankEscape;
      continue;
    }
    escaped += c;
    if (c == '\\') escaped += '\\';
  }
  return escaped;
}

std::string EncodeRecordFile(std::string_view utf8) {
  return EncipherEscaped(EscapeRecordText(utf8));
}

std::string EncodeRecordFile(const RecordText& record) {
  return EncipherEscaped(record.EscapedUtf8());
}

bool WriteRecordFile(FileSystem& files, const cc::Str& path, std::string_view utf8) {
  return ReplaceFileWhole(files, path, EncodeRecordFile(utf8));
}

bool WriteRecordFile(FileSystem& files, const cc::Str& path, const RecordText& record) {
  return ReplaceFileWhole(files, path, EncodeRecordFile(record));
}

bool DecodeRecordFile(std::string_view bytes, cc::KeyArr* store) {
  std::u16string text(DecodeText(bytes, cc::kCodePageUtf8).View());
  // A record edited by hand may have gained a final line break.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
    text.pop_back();
  }
  cc::Str plain = cc::DecipherText(text.data(), static_cast<int>(text.size()), cc::kRecordKey,
                                   cc::kRecordKeyLength, cc::kCipherExtraRounds);
  // Bytes that fail to decipher return false before the store is parsed into.
  if (plain.IsNull()) return false;
  store->Parse(plain);
  return true;
}

// Reads the record file when the caller has no use for its raw bytes.
bool ReadRecordFile(FileSystem& files, const cc::Str& path, cc::KeyArr* store) {
  std::string bytes;
  return ReadRecordFile(files, path, store, &bytes);
}

bool ReadRecordFile(FileSystem& files, const cc::Str& path, cc::KeyArr* store, std::string* bytes) {
  // Cleared first, so that a failed read leaves no bytes from an earlier call; on success the raw
  // file stays here for the caller.
  bytes->clear();
  if (ReadWholeFile(files, path, bytes) < 0) return false;
  return DecodeRecordFile(*bytes, store);
}

// Writes bytes that are already encoded without changing them.
bool WriteEncodedRecordFile(FileSystem& files, const cc::Str& path, const std::string& encoded) {
  return ReplaceFileWhole(files, path, encoded);
}
