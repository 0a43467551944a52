/*
 * Implements the shared file conventions on top of the FileSystem seam, so the same code runs
 * against the real disk and the fake. Existence checks use a single GetAttributes call and fall
 * back to FindFirst with a name comparison only for names that may match another file. Writing
 * either appends to an opened file or force-deletes and recreates it, and it writes the byte-order
 * mark only into an empty file. ReplaceFileWhole builds on this through a sibling copy and a
 * replacing Move. Reading loads whole files in bounded blocks, and DecodeText strips a leading
 * mark and adopts its code page.
 */
#include "platform/file_helpers.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/file_name_case.h"
#include "platform/file_system.h"
#include "platform/module_resources.h"
#include "platform/platform.h"
#include "platform/system_info.h"

namespace {

// Reads and writes go through the seam in blocks of this size.
constexpr int kBlockSize = 1 << 20;
// A buffer for a whole file must stay addressable by the 32-bit program.
constexpr int64_t kMaxWholeFile = 0x7FFFFFF0;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool EndsWithSeparator(const cc::Str& path) {
  return path.GetLength() > 0 && IsSeparator(path[path.GetLength() - 1]);
}

// The text after the last separator or drive colon.
std::u16string_view LastComponent(const cc::Str& path) {
  std::u16string_view view = path.View();
  // Cuts after the last backslash, slash or colon, so "C:name" gives "name" and "C:\\dir\\" gives
  // an empty view.
  size_t cut = view.find_last_of(u"\\/:");
  return cut == std::u16string_view::npos ? view : view.substr(cut + 1);
}

cc::Str WithoutTrailingSeparators(const cc::Str& path) {
  int end = path.GetLength();
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  return path.Substring(0, end);
}

// "C:" or "\\server": where climbing a folder path ends; never made by us.
bool IsVolumeName(std::u16string_view folder) {
  // Two characters ending in a colon are a drive. A double backslash with no separator after it is
  // a server, so "\\\\server\\share" is not a volume name and can be among the missing folders.
  if (folder.size() == 2 && folder[1] == u':') return true;
  return folder.substr(0, 2) == u"\\\\" && folder.find_first_of(u"\\/", 2) == std::u16string_view::npos;
}

// Whether looking `name` up may find a file of another name: wildcards, a
// short alias ("PROGRA~1"), or a dot or space at the end.
bool MayMatchAnotherName(std::u16string_view name) {
  // An empty name also counts, so a path ending in a colon is looked up through FindFirst.
  if (name.empty() || name.back() == u'.' || name.back() == u' ') return true;
  // Any of these characters sends the lookup through FindFirst: the wildcard characters, and ~ for
  // short aliases.
  return name.find_first_of(u"*?~<>\"") != std::u16string_view::npos;
}

bool IsFolderAttributes(uint32_t attributes) {
  // The invalid value is tested first, so a failed lookup is neither a folder nor a file, whatever
  // bits it holds.
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory);
}

bool IsFileAttributes(uint32_t attributes) {
  return attributes != kInvalidFileAttributes && !(attributes & kFileAttributeDirectory);
}

// Writes in blocks of at most kBlockSize so each count fits the int that File::Write takes, and
// returns false at the first refused block.
bool WriteAll(File& file, std::string_view bytes) {
  while (!bytes.empty()) {
    int chunk = static_cast<int>(std::min<size_t>(bytes.size(), kBlockSize));
    if (!file.Write(bytes.data(), chunk)) return false;
    bytes.remove_prefix(chunk);
  }
  return true;
}

// Reads up to `want` bytes (fewer when the file ends first); false on error.
bool ReadUpTo(File& file, int64_t want, std::string* out) {
  std::string buffer(static_cast<size_t>(want), '\0');
  int64_t got = 0;
  while (got < want) {
    int chunk = static_cast<int>(std::min<int64_t>(want - got, kBlockSize));
    int n = file.Read(buffer.data() + got, chunk);
    if (n < 0) return false;
    if (n == 0) break;
    got += n;
  }
  buffer.resize(static_cast<size_t>(got));
  *out = std::move(buffer);
  return true;
}

bool StartsWithBytes(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool FileExists(FileSystem& files, const cc::Str& path) {
  // A trailing separator asks for a folder, so the path is no file even when the name before the
  // separator is one.
  if (path.IsEmpty() || EndsWithSeparator(path)) return false;
  // Asking for the attributes is one call; finding the file opens and
  // searches its folder, some twenty times as long under Wine. A name that
  // could be looked up as another file's (a wildcard, a short alias, a
  // trailing dot or space, which Windows drops) is still found and compared.
  if (!MayMatchAnotherName(LastComponent(path))) {
    return IsFileAttributes(files.GetAttributes(path));
  }
  FoundFile found;
  if (!files.FindFirst(path, &found)) return false;
  // FindFirst may match under another name, for example Setup.exe for "*.exe" or for "Setup.exe.".
  // A folder is rejected first, then the name found must equal the name asked for.
  if (found.attributes & kFileAttributeDirectory) return false;
  return SameFileName(found.name.View(), LastComponent(path));
}

bool FolderExists(FileSystem& files, const cc::Str& path) {
  if (path.IsEmpty()) return false;
  cc::Str folder = path;
  // The separator is added so "C:" is looked up as "C:\\".
  if (!EndsWithSeparator(folder)) folder.Append(u'\\');
  return IsFolderAttributes(files.GetAttributes(folder));
}

bool DeleteFileForced(FileSystem& files, const cc::Str& path) {
  uint32_t attributes = files.GetAttributes(path);
  // Folders are refused before any attribute is touched, so a folder keeps its attributes.
  if (attributes == kInvalidFileAttributes || (attributes & kFileAttributeDirectory)) return false;
  // The result is ignored because RemoveFile decides success. Clearing first lets read-only,
  // hidden and system files go.
  files.SetAttributes(path, kFileAttributeNormal);
  if (files.RemoveFile(path)) return true;
  files.SetAttributes(path, attributes);  // a file that stays keeps its protection
  return false;
}

bool DeleteFolderTree(FileSystem& files, const cc::Str& path, bool recursive) {
  cc::Str folder = WithoutTrailingSeparators(path);
  if (folder.IsEmpty()) return false;
  // Attributes are read once for the folder itself. A reparse point is removed as a link and never
  // listed, since listing would enter its target.
  uint32_t attributes = files.GetAttributes(folder);
  if (attributes != kInvalidFileAttributes && (attributes & kFileAttributeReparsePoint)) {
    return files.RemoveFolder(folder);  // a link: its target is not ours to empty
  }
  if (recursive) {
    std::vector<FoundFile> entries;
    if (!files.ListFolder(folder, &entries)) return false;
    for (const FoundFile& entry : entries) {
      // Children are joined with a backslash after trailing separators were dropped. Example:
      // "c:/APP/" gives "c:/APP\\a.txt".
      cc::Str child = folder + cc::Str(u"\\") + entry.name;
      bool ok;
      if (!(entry.attributes & kFileAttributeDirectory)) {
        ok = DeleteFileForced(files, child);
      } else if (entry.attributes & kFileAttributeReparsePoint) {
        // A junction or folder link: its target lies outside this tree.
        ok = files.RemoveFolder(child);
      } else {
        ok = DeleteFolderTree(files, child, true);
      }
      // The first failure stops the walk. Entries already deleted stay deleted, and the folder
      // itself remains.
      if (!ok) return false;
    }
  }
  // Without `recursive` success depends on RemoveFolder taking the folder as it is; the fake
  // refuses a folder that is not empty.
  return files.RemoveFolder(folder);
}

bool MakeFolder(FileSystem& files, const cc::Str& path) {
  if (path.IsEmpty()) return false;
  if (FolderExists(files, path)) return true;
  // A failed CreateFolder still counts as success when the folder exists afterwards, for example
  // when it was made by someone else between the two calls.
  return files.CreateFolder(path) || FolderExists(files, path);
}

// Recurses on the text before the last separator until a folder exists, then creates each level on
// the way back. Example: "C:\\a\\b\\c\\" is trimmed to "C:\\a\\b\\c" and climbs to "C:", which
// exists. It then creates a, b and c in that order.
bool MakeFolderTree(FileSystem& files, const cc::Str& path) {
  cc::Str folder = WithoutTrailingSeparators(path);
  if (folder.IsEmpty()) return false;
  if (FolderExists(files, folder)) return true;
  std::u16string_view view = folder.View();
  size_t cut = view.find_last_of(u"\\/");
  // `cut > 0` stops a path that starts with a separator from recursing on an empty parent.
  if (cut != std::u16string_view::npos && cut > 0) {
    cc::Str parent = folder.Substring(0, static_cast<int>(cut));
    if (!FolderExists(files, parent) && !MakeFolderTree(files, parent)) return false;
  }
  return files.CreateFolder(folder) || FolderExists(files, folder);
}

std::vector<cc::Str> MissingFolders(FileSystem& files, const cc::Str& path) {
  std::vector<cc::Str> missing;
  cc::Str folder = WithoutTrailingSeparators(path);
  // Inserting at the front keeps the result outermost first. Example: for "\\\\server\\share\\x"
  // the climb records x and then share, and "\\\\server" is a volume name that ends it. For
  // "Q:\\new" the climb ends at "Q:" even though that volume may not exist.
  while (!folder.IsEmpty() && !IsVolumeName(folder.View()) && !FolderExists(files, folder)) {
    missing.insert(missing.begin(), folder);
    size_t cut = folder.View().find_last_of(u"\\/");
    // A path with no separator ends the climb after itself.
    if (cut == std::u16string_view::npos) break;
    folder = WithoutTrailingSeparators(folder.Substring(0, static_cast<int>(cut)));
  }
  return missing;
}

bool CopyFileTo(FileSystem& files, const cc::Str& source, const cc::Str& target,
                bool failIfExists) {
  return files.Copy(source, target, failIfExists);
}

int64_t ReadWholeFile(FileSystem& files, const cc::Str& path, std::string* bytes,
                      uint32_t maxBytes) {
  std::unique_ptr<File> file = files.Open(path, OpenMode::kRead);
  if (!file) return -1;
  int64_t want = file->Size();
  if (want < 0) return -1;
  // A `maxBytes` of 0 means no limit. Example: a 10-byte file reads 4 bytes with limit 4 and all
  // 10 with limit 50.
  if (maxBytes != 0) want = std::min<int64_t>(want, maxBytes);
  // The size is checked after the limit, so a large file can still be read in part when `maxBytes`
  // brings `want` under kMaxWholeFile.
  if (want > kMaxWholeFile) return -1;
  // Building a large buffer can throw bad_alloc. Both that and read errors leave `bytes`
  // untouched, because it is assigned only after a full read.
  try {
    std::string read;
    if (!ReadUpTo(*file, want, &read)) return -1;
    *bytes = std::move(read);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int64_t>(bytes->size());
}

std::string_view ByteOrderMark(int codePage) {
  switch (codePage) {
    case cc::kCodePageUtf8:
      return std::string_view("\xEF\xBB\xBF", 3);
    case cc::kCodePageUtf16LE:
      return std::string_view("\xFF\xFE", 2);
    case cc::kCodePageUtf16BE:
      return std::string_view("\xFE\xFF", 2);
    default:
      return std::string_view();
  }
}

cc::Str DecodeText(std::string_view bytes, int codePage) {
  // The three marks share no prefix, so at most one matches, and a match replaces the caller's
  // code page. Example: a UTF-8 mark read with 1252 decodes as 65001. Half a mark matches none and
  // stays text.
  for (int marked : {cc::kCodePageUtf8, cc::kCodePageUtf16LE, cc::kCodePageUtf16BE}) {
    std::string_view mark = ByteOrderMark(marked);
    if (StartsWithBytes(bytes, mark)) {
      bytes.remove_prefix(mark.size());
      codePage = marked;
      break;
    }
  }
  // An empty view may carry a null pointer, so an empty literal is passed instead.
  const char* data = bytes.data() ? bytes.data() : "";
  return cc::Str::FromBytes(data, static_cast<int>(bytes.size()), codePage);
}

int64_t ReadTextFile(FileSystem& files, const cc::Str& path, int codePage, cc::Str* text,
                     uint32_t maxBytes) {
  std::string bytes;
  int64_t length = ReadWholeFile(files, path, &bytes, maxBytes);
  if (length < 0) return -1;
  *text = DecodeText(bytes, codePage);
  return length;
}

bool WriteFileBytes(FileSystem& files, const cc::Str& path, std::string_view bytes, int codePage,
                    bool append, bool withMark) {
  std::unique_ptr<File> file;
  bool empty = true;
  // The size is measured before the seek to the end, and only a size of zero counts as empty. The
  // mark therefore goes only into a created or empty file.
  if (append) {
    file = files.Open(path, OpenMode::kOpenAlways);
    if (!file) return false;
    int64_t size = file->Size();
    if (size < 0 || file->Seek(0, SeekFrom::kEnd) < 0) return false;
    empty = size == 0;
  } else {
    uint32_t attributes = files.GetAttributes(path);
    // A missing file skips the deletion. A file that cannot be deleted, or a folder at the path,
    // stops the write before anything is created.
    if (attributes != kInvalidFileAttributes && !DeleteFileForced(files, path)) return false;
    file = files.Open(path, OpenMode::kCreate);
    if (!file) return false;
  }
  if (withMark && empty && !WriteAll(*file, ByteOrderMark(codePage))) return false;
  if (!WriteAll(*file, bytes)) return false;
  // Flush runs before Close, Close is tried even when Flush failed, and both results count.
  bool flushed = file->Flush();
  return file->Close() && flushed;
}

bool ReplaceFileWhole(FileSystem& files, const cc::Str& path, std::string_view bytes) {
  const cc::Str temporary = path + cc::Str(kWholeReplaceSuffix);
  // Any earlier copy is removed first; the result is ignored since there is usually none.
  DeleteFileForced(files, temporary);
  // Without a mark the code page plays no part.
  if (!WriteFileBytes(files, temporary, bytes, cc::kCodePageAnsi, false, false)) {
    DeleteFileForced(files, temporary);
    return false;
  }
  // The old file's attributes are set to normal so a read-only file does not stand in the way of
  // the replacing Move. A new path skips this.
  if (FileExists(files, path)) files.SetAttributes(path, kFileAttributeNormal);
  if (files.Move(temporary, path, true)) return true;
  // When the Move fails the copy is deleted and the file at `path` is not replaced.
  DeleteFileForced(files, temporary);
  return false;
}

// Encodes with the code page the text carries and always asks for the mark. WriteFileBytes writes
// the mark only into an empty file, and ByteOrderMark is empty for code pages without one.
bool WriteTextFile(FileSystem& files, const cc::Str& text, const cc::Str& path, bool append) {
  int codePage = text.GetCodePage();
  std::string bytes = text.ToBytes(codePage);
  return WriteFileBytes(files, path, bytes, codePage, append, true);
}

// A missing file gives 0; platform.system is used only when `local` is set.
uint64_t GetFileWriteTime(const Platform& platform, const cc::Str& path, bool local) {
  FileTimes times;
  if (!platform.files->GetTimes(path, &times)) return 0;
  return local ? platform.system->ToLocalFileTime(times.last_write) : times.last_write;
}

int CompareFileTimes(uint64_t a, uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Returns the raw resource size with any mark included. Example: a 3-byte UTF-8 mark plus "script"
// returns 9 and decodes to "script".
int64_t ReadTextResource(ModuleResources& resources, int id, const cc::Str& type, int codePage,
                         cc::Str* text) {
  std::string bytes;
  if (!resources.Read(type, id, &bytes)) return -1;
  *text = DecodeText(bytes, codePage);
  return static_cast<int64_t>(bytes.size());
}
