/*
 * Builds the enciphered payload ZIP archive into a sink: a growing byte vector, or a file whose
 * archive begins at a caller-chosen offset. WriteZip checks the names first. It then takes each
 * entry's compressed result from a CompressionPipeline in entry order and hands it to
 * ArchiveWriter::Put, which appends the local header and data and records where they went. Entries
 * marked as streamed are read from disk twice by PutStreamed, and their compressed size is patched
 * into the header already written. Finish writes the central directory and end record from the
 * collected records, and every append is checked against options.max_bytes before it is made.
 */
#include "tools/zip_writer.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "runtime/payload_cipher.h"
#include "tools/compression_pipeline.h"
#include "tools/deflater.h"
#include "tools/path_text.h"

namespace pack {
namespace {

// Largest value a 32-bit size field of a non-ZIP64 entry can hold; entries above it are refused.
constexpr uint64_t kMaxEntryBytes = 0xFFFFFFFFu;
// Name lengths and the entry count are 16-bit fields in ZIP headers and the end record, hence
// 65535 for each.
constexpr size_t kMaxNameBytes = 0xFFFF;
constexpr size_t kMaxEntries = 0xFFFF;
// PutStreamed reads its file in blocks of this size (1 MiB), so a streamed entry keeps one block
// of input in memory at a time.
constexpr size_t kStreamBlock = 1 << 20;

class VectorSink : public ZipSink {
 public:
  explicit VectorSink(std::vector<uint8_t>* out) : out_(out) {}
  bool Write(const uint8_t* data, size_t n) override {
    out_->insert(out_->end(), data, data + n);
    return true;
  }
  // Only bytes already written can be overwritten; a range reaching past the current end is
  // refused rather than grown.
  bool Patch(uint64_t offset, const uint8_t* data, size_t n) override {
    if (offset + n > out_->size()) return false;
    std::memcpy(out_->data() + offset, data, n);
    return true;
  }
  uint64_t Size() const override { return out_->size(); }

 private:
  std::vector<uint8_t>* out_;
};

// The archive at byte `start` of a new file; what comes before is the
// caller's.
// Makes `path` a new empty file of our own. Whatever is at the name (an
// old file, or a link planted beside the output) is removed, never
// followed, and the file is then created only where nothing is.
bool CreateExclusively(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);  // a link goes, not what it names
#ifdef _WIN32
  const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  _close(fd);
#else
  // O_EXCL makes the open fail if anything appeared at the name after the removal, O_NOFOLLOW
  // refuses a final symbolic link, and O_CLOEXEC keeps the descriptor out of child processes; the
  // file is closed at once and FileSink reopens it by name.
  const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
#endif
  return true;
}

class FileSink : public ZipSink {
 public:
  // Size and Patch offsets count from `start`, so offsets recorded in headers stay relative to the
  // archive while the bytes before it are left to the caller; the tests read that gap back as
  // zeros.
  FileSink(const std::filesystem::path& path, uint64_t start)
      : start_(start) {
    // Opened without truncating: the file is the new one made just now.
    if (CreateExclusively(path)) file_.open(path, std::ios::binary | std::ios::in | std::ios::out);
    // If the creation failed, file_ was never opened, this seek sets failbit and ok() reports
    // false.
    file_.seekp(static_cast<std::streamoff>(start_));
  }
  bool ok() const { return static_cast<bool>(file_); }
  bool Write(const uint8_t* data, size_t n) override {
    file_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    // size_ counts only archive bytes written through this sink, never the leading `start` bytes.
    size_ += n;
    return static_cast<bool>(file_);
  }
  bool Patch(uint64_t offset, const uint8_t* data, size_t n) override {
    file_.seekp(static_cast<std::streamoff>(start_ + offset));
    file_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    // Puts the write position back at the archive's end, so the next Write appends after the data
    // instead of continuing over the header.
    file_.seekp(static_cast<std::streamoff>(start_ + size_));
    return static_cast<bool>(file_);
  }
  uint64_t Size() const override { return size_; }
  bool Close() {
    file_.close();
    // Closing flushes buffered data, so a late write error shows up here; WriteZipFile checks it.
    return !file_.fail();
  }

 private:
  std::fstream file_;
  uint64_t start_;
  uint64_t size_ = 0;
};

std::string Describe(const ZipSource& source) {
  // Example: an in-memory entry named "a.txt" with label "file item 3" gives "'a.txt' (file item
  // 3)"; a source read from disk is named by its path instead of its entry name.
  std::string what = "'" + (source.path.empty() ? source.name : PathToUtf8(source.path)) + "'";
  if (!source.label.empty()) what += " (" + source.label + ")";
  return what;
}

std::string LimitMessage(uint64_t limit, const std::string& at) {
  // The limit is shown in whole MiB by shifting right 20 bits, so the default 1 << 30 prints as
  // 1024.
  return "payload archive exceeds the limit of " + std::to_string(limit >> 20) +
         " MiB (reached with '" + at + "'); a 32-bit setup cannot map a larger payload";
}

// Runs before any byte reaches the sink, so a bad name or count fails with nothing written.
bool CheckNames(const std::vector<ZipSource>& entries, std::string* error) {
  if (entries.size() > kMaxEntries) {
    *error = "too many payload entries (" + std::to_string(entries.size()) + "; at most " +
             std::to_string(kMaxEntries) + ")";
    return false;
  }
  for (const ZipSource& s : entries) {
    if (s.name.empty() || s.name.size() > kMaxNameBytes) {
      *error = "payload entry name of " + Describe(s) + " is empty or longer than 65535 bytes";
      return false;
    }
  }
  return true;
}

// Calls `use` with every block of the file; false with *error on a read
// failure or when `use` refuses.
template <typename Use>
bool ForEachBlock(const ZipSource& source, std::vector<uint8_t>* block, Use use,
                  std::string* error) {
  std::ifstream file(source.path, std::ios::binary);
  if (!file) {
    *error = "cannot open it for reading";
    return false;
  }
  // Reads until a read returns nothing. A short read at the end sets eof but not bad, and the
  // following read yields gcount 0, which reaches `use` as a final call with no data. A 2.5 MiB
  // file in 1 MiB blocks thus gives calls of 1 MiB, 1 MiB, 0.5 MiB and 0 bytes, and only the last
  // is flagged as final.
  for (;;) {
    file.read(reinterpret_cast<char*>(block->data()), static_cast<std::streamsize>(block->size()));
    if (file.bad()) {
      *error = "read error";
      return false;
    }
    size_t got = static_cast<size_t>(file.gcount());
    // A refusal by `use` leaves *error untouched, so callers tell it apart from a read failure by
    // the empty message.
    if (!use(block->data(), got, got == 0)) return false;
    if (got == 0) return true;
  }
}

// Archive writing in entry order, with the running checks.
class ArchiveWriter {
 public:
  ArchiveWriter(const ZipOptions& options, ZipSink& sink, std::string* error)
      : options_(options), sink_(sink), error_(error) {}

  bool Put(const ZipSource& source, CompressedEntry entry);
  bool Finish(const std::vector<ZipSource>& entries);

 private:
  bool Fits(uint64_t more, const std::string& at);
  bool WriteBytes(const std::vector<uint8_t>& bytes);
  bool PutStreamed(const ZipSource& source);

  const ZipOptions& options_;
  ZipSink& sink_;
  std::string* error_;
  // One record per written entry, in entry order; Finish pairs records_[i] with entries[i] for the
  // central directory.
  std::vector<EntryRecord> records_;
};

bool ArchiveWriter::Fits(uint64_t more, const std::string& at) {
  // Measured against the sink's Size, which for a file sink excludes the caller's leading bytes,
  // so max_bytes bounds the archive alone.
  if (sink_.Size() + more <= options_.max_bytes) return true;
  *error_ = LimitMessage(options_.max_bytes, at);
  return false;
}

bool ArchiveWriter::WriteBytes(const std::vector<uint8_t>& bytes) {
  if (sink_.Write(bytes.data(), bytes.size())) return true;
  *error_ = "cannot write the payload archive";
  return false;
}

bool ArchiveWriter::Put(const ZipSource& source, CompressedEntry entry) {
  if (!entry.error.empty()) {
    *error_ = "cannot read " + Describe(source) + ": " + entry.error;
    return false;
  }
  // A streamed entry carries no data here; the writer reads the file itself.
  if (entry.streamed) return PutStreamed(source);
  if (entry.size > kMaxEntryBytes) {
    *error_ = "cannot read " + Describe(source) + ": larger than 4 GiB";
    return false;
  }
  // Checked before anything is written, so an entry that would cross the limit leaves the sink as
  // the previous entry left it.
  if (!Fits(kLocalHeaderSize + source.name.size() + entry.data.size(), source.name)) return false;
  // The offset is where this local header is about to start, as the central directory needs;
  // entry.data.size() is the stored size and entry.size the original one.
  EntryRecord r{entry.crc, static_cast<uint32_t>(entry.data.size()),
                static_cast<uint32_t>(entry.size), DosDateTime(source.unix_time),
                static_cast<uint32_t>(sink_.Size())};
  std::vector<uint8_t> header;
  PutLocalHeader(source.name, r, &header);
  if (!WriteBytes(header) || !WriteBytes(entry.data)) return false;
  records_.push_back(r);
  return true;
}

// An entry too large for memory: a first pass for the CRC (which the cipher
// header needs before any data), a second that compresses, enciphers and
// writes block by block; the compressed size is patched in afterwards.
bool ArchiveWriter::PutStreamed(const ZipSource& source) {
  std::vector<uint8_t> block(kStreamBlock);
  std::string why;
  uint32_t crc = 0;
  uint64_t size = 0;
  // First pass: CRC and length of the whole file. Returning false once the length passes
  // kMaxEntryBytes stops the read with an empty reason, which becomes "larger than 4 GiB" below.
  auto sum = [&](const uint8_t* data, size_t n, bool) {
    crc = static_cast<uint32_t>(crc32_z(crc, data, n));
    size += n;
    return size <= kMaxEntryBytes;
  };
  if (!ForEachBlock(source, &block, sum, &why)) {
    *error_ = "cannot read " + Describe(source) + ": " + (why.empty() ? "larger than 4 GiB" : why);
    return false;
  }
  // The compressed size is not known yet and goes in as 0 until it is patched at the end.
  EntryRecord r{crc, 0, static_cast<uint32_t>(size), DosDateTime(source.unix_time),
                static_cast<uint32_t>(sink_.Size())};
  std::vector<uint8_t> header;
  PutLocalHeader(source.name, r, &header);
  uint8_t cipher_header[kCipherHeaderSize];
  // The cipher header depends on the name, size and CRC, so the first pass must finish before
  // anything is written. The same cipher object then runs on over the data, so the header has to
  // be enciphered before the first data piece.
  MakeCipherHeader(options_.password, source.name, size, crc, cipher_header);
  PayloadCipher cipher(options_.password);
  cipher.Encipher(cipher_header, kCipherHeaderSize);
  if (!Fits(header.size() + kCipherHeaderSize, source.name) || !WriteBytes(header) ||
      !WriteBytes(std::vector<uint8_t>(cipher_header, cipher_header + kCipherHeaderSize))) {
    return false;
  }
  // The stored compressed size counts the cipher header as well as the deflated data, so counting
  // starts at the cipher header.
  uint64_t data_start = sink_.Size() - kCipherHeaderSize;
  bool over_limit = false;
  bool write_failed = false;
  std::vector<uint8_t> piece;
  // Each piece the deflater emits is enciphered in place and written only if it keeps the archive
  // within max_bytes; returning false is the refusal, and the two flags record which cause it had.
  StreamDeflater deflater(options_.level, [&](const uint8_t* data, size_t n) {
    piece.assign(data, data + n);
    cipher.Encipher(piece.data(), n);
    over_limit = sink_.Size() + n > options_.max_bytes;
    write_failed = !over_limit && !sink_.Write(piece.data(), n);
    return !over_limit && !write_failed;
  });
  uint32_t crc_again = 0;
  uint64_t size_again = 0;
  // Second pass: CRC and length are recomputed as the data goes by, and reading stops once the
  // file has grown past the first pass's length.
  auto compress = [&](const uint8_t* data, size_t n, bool last) {
    crc_again = static_cast<uint32_t>(crc32_z(crc_again, data, n));
    size_again += n;
    return size_again <= size && deflater.Feed(data, n, last);
  };
  // A refused write also surfaces here as a failed ForEachBlock, so the flags set in the output
  // callback take precedence over the read message.
  if (!deflater.ok() || !ForEachBlock(source, &block, compress, &why)) {
    if (over_limit) *error_ = LimitMessage(options_.max_bytes, source.name);
    if (write_failed) *error_ = "cannot write the payload archive";
    if (over_limit || write_failed) return false;
    *error_ = "cannot read " + Describe(source) + ": " + (why.empty() ? "deflate failed" : why);
    return false;
  }
  // A file that changed between the passes would leave a header CRC or size that no longer matches
  // the data, so the entry is refused.
  if (crc_again != crc || size_again != size) {
    *error_ = "cannot read " + Describe(source) + ": it changed while it was packed";
    return false;
  }
  uint64_t compressed = sink_.Size() - data_start;
  r.compressed = static_cast<uint32_t>(compressed);
  uint8_t field[4];
  // Little-endian, as ZIP fields are: 0x00012345 becomes 45 23 01 00.
  for (int i = 0; i < 4; ++i) field[i] = static_cast<uint8_t>(r.compressed >> (8 * i));
  if (!sink_.Patch(r.offset + kLocalCompressedSizeOffset, field, sizeof field)) {
    *error_ = "cannot write the payload archive";
    return false;
  }
  records_.push_back(r);
  return true;
}

bool ArchiveWriter::Finish(const std::vector<ZipSource>& entries) {
  uint64_t central_start = sink_.Size();
  std::vector<uint8_t> central;
  // Every Put succeeded, so records_ holds exactly one record per entry; CheckNames bounds the
  // count that is cast to 16 bits.
  for (size_t i = 0; i < entries.size(); ++i) PutCentralRecord(entries[i].name, records_[i], &central);
  uint64_t central_size = central.size();
  PutEndRecord(static_cast<uint16_t>(entries.size()), static_cast<uint32_t>(central_size),
               static_cast<uint32_t>(central_start), &central);
  // Directory and end record are checked together, so a payload whose entries all fit can still
  // fail here.
  if (!Fits(central.size(), "the central directory")) return false;
  return WriteBytes(central);
}

}  // namespace

bool WriteZip(const std::vector<ZipSource>& entries, const ZipOptions& options, ZipSink& sink,
              std::string* error) {
  if (!CheckNames(entries, error)) return false;
  ArchiveWriter writer(options, sink, error);
  {
    // The block ends the pipeline before Finish and also on an early return; Take is asked for the
    // entries strictly in order, so they reach the sink in the order given.
    CompressionPipeline pipeline(entries, options);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!writer.Put(entries[i], pipeline.Take(i))) return false;
    }
  }
  return writer.Finish(entries);
}

bool WriteZip(const std::vector<ZipSource>& entries, const ZipOptions& options,
              std::vector<uint8_t>* archive, std::string* error) {
  // Cleared first and filled only on success, so after any failure *archive is empty rather than
  // holding part of an archive.
  archive->clear();
  std::vector<uint8_t> out;
  VectorSink sink(&out);
  if (!WriteZip(entries, options, sink, error)) return false;
  *archive = std::move(out);
  return true;
}

bool WriteZipFile(const std::vector<ZipSource>& entries, const ZipOptions& options,
                  const std::filesystem::path& path, uint64_t start, uint64_t* size, std::string* error) {
  bool ok;
  {
    FileSink sink(path, start);
    if (!sink.ok()) {
      *error = "cannot create '" + PathToUtf8(path) + "'";
      return false;
    }
    ok = WriteZip(entries, options, sink, error);
    *size = sink.Size();
    if (ok && !sink.Close()) {
      *error = "cannot write '" + PathToUtf8(path) + "'";
      ok = false;
    }
  }
  if (!ok) {
    std::error_code ec;
    // A failed removal is ignored; the earlier message is the one reported.
    std::filesystem::remove(path, ec);
  }
  return ok;
}

}  // namespace pack
