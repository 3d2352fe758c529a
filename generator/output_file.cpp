/*
 * Writes one court file through a temporary file beside it. Text and deferred records are packed
 * into pieces of about 64 KiB, and a thread started with the first full piece formats them,
 * converts them through append_to_win1252, writes them and counts lines and bytes. A file that
 * never fills a piece is written on the calling thread. Callers write as often as needed, may
 * settle, then call write_out and put_in_place (or commit for both), which syncs the data and
 * renames the temporary file over the target. discard, also run by the destructor, stops the
 * thread and removes the temporary file, so the previous target stays.
 */
#include "generator/output_file.h"

#include "data/file_lock.h"
#include "data/win1252.h"
#include "generator/packed.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace korval::gen {

std::string_view status_legend(FileStatus s) {
    switch (s) {
    case FileStatus::Errors:
        return "Arquivo Criado com Erros";
    case FileStatus::Generated:
        return "Arquivo Gerado com Sucesso";
    case FileStatus::Empty:
        return "Arquivo sem Registros";
    case FileStatus::Filling:
        return "Arquivo sendo Preenchido";
    case FileStatus::Cancelled:
        return "Cancelado";
    case FileStatus::NotGenerated:
        return "Não Gerado";
    }
    return "";
}

// Rounds to the nearest kilobyte with ties to even: 1536 bytes gives 2, 2560 gives 2, 2561 gives 3
// and 511 gives 0.
std::uint64_t size_in_kb(std::uint64_t bytes) {
    std::uint64_t q = bytes / 1024, r = bytes % 1024;
    if (r > 512 || (r == 512 && q % 2 == 1)) ++q;
    return q;
}

void LineCounter::feed(std::string_view s) {
    if (s.empty()) return;
    const char* begin = s.data();
    const char* end = begin + s.size();
    // Before the first line end: whether the first line has any character.
    if (lines_ == 0 && first_empty_) {
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', s.size()));
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', s.size()));
        const char* first = !cr ? lf : !lf ? cr : std::min(cr, lf);
        // When the piece has no line end, first is null and so differs from begin, and any text
        // marks the first line as filled; a piece starting with CR or LF leaves it empty.
        if (first != begin) first_empty_ = false;
    }
    // CR, LF and CR LF each end a line: the CRs and LFs less the pairs (a pair may be split between
    // pieces). memchr hops over the long runs of other bytes.
    long crs = 0, lfs = 0, pairs = 0;
    // A CR that ended the previous piece pairs with an LF opening this one, so a piece ending in
    // CR followed by one starting with LF counts one line end, not two.
    if (pending_cr_ && *begin == '\n') ++pairs;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p) {
        ++crs;
        if (p + 1 < end && p[1] == '\n') ++pairs;
    }
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++lfs;
    lines_ += crs + lfs - pairs;
    // Both are kept for the next feed: a trailing CR may pair with a later LF, and the last byte
    // decides whether a final line lacks its end.
    pending_cr_ = end[-1] == '\r';
    last_ = end[-1];
    any_ = true;
}

// "A", CR LF, "B" gives one line end plus the unterminated B, which is 2 lines. Content that is a
// single line end gives 0, because its only line is empty.
long LineCounter::lines() const {
    if (!any_) return 0;
    long lines = lines_;
    if (last_ != '\r' && last_ != '\n') ++lines; // a last line without its end
    if (lines == 1 && first_empty_) return 0;
    return lines;
}

long count_lines(std::string_view s) {
    LineCounter counter;
    counter.feed(s);
    return counter.lines();
}

long quantaslin(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw FileError("Não foi possível abrir o arquivo " + path.string());
    LineCounter counter;
    // Reads in 1 MiB blocks; the gcount test keeps the last, shorter block, whose read sets
    // failbit.
    std::string buffer(1 << 20, '\0');
    while (f.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || f.gcount() > 0)
        counter.feed(std::string_view(buffer.data(), static_cast<std::size_t>(f.gcount())));
    return counter.lines();
}

void remove_temporary_files(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        // Only names with something before the suffix are removed. Failures to remove are ignored,
        // and a listing error ends the scan.
        if (name.size() > kTemporarySuffix.size() && name.ends_with(kTemporarySuffix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

namespace {
constexpr std::size_t kPiece = 1 << 16;
// Pieces waiting for the writing thread at most; the writer waits beyond that (memory stays bounded
// if the disk is slower than the formatting).
constexpr std::size_t kMaxWaiting = 16;
} // namespace

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
    temp_ = path_;
    temp_ += std::string(kTemporarySuffix);
#ifdef _WIN32
    // _wfopen takes the wide path, so names outside the ANSI code page open on Windows. path_
    // itself is untouched until put_in_place.
    file_ = _wfopen(temp_.c_str(), L"wb");
#else
    file_ = std::fopen(temp_.c_str(), "wb");
#endif
    if (!file_) throw FileError("Não foi possível criar o arquivo " + path_.string());
    buffer_.reserve(kPiece);
}

OutputFile::~OutputFile() {
    discard();
}

// drop_ makes the thread return without writing the pieces still queued, and the temporary file is
// then closed and removed. After put_in_place, temp_ is empty and nothing is removed.
void OutputFile::discard() noexcept {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            drop_ = stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    buffer_.clear();
    if (!temp_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
        temp_.clear();
    }
}

// Callers hold mutex_. A record failure is raised before a write failure, as a RecordError
// carrying its row.
void OutputFile::raise_failure() const {
    if (record_failure_) throw *record_failure_;
    if (failure_) throw FileError(*failure_);
}

void OutputFile::check_failure() {
    std::lock_guard lock(mutex_);
    raise_failure();
}

namespace {
// The entries of a piece: 'R', length (4), UTF-8 text; or 'P', row (8), length (4), a record's program.
constexpr char kText = 'R', kProgram = 'P';
using packed::get;
using packed::put;
} // namespace

// Decodes the entries in order into one UTF-8 text, each formatted record followed by CR LF, then
// converts the whole piece and writes it with one fwrite; false means a short write. A FieldError
// becomes a RecordError with the row, and nothing of that piece is written.
bool OutputFile::write_piece(std::string_view piece, std::string& text, std::string& converted) {
    text.clear();
    for (const char *p = piece.data(), *end = p + piece.size(); p < end;) {
        const char kind = *p++;
        long row = kind == kProgram ? static_cast<long>(get<std::int64_t>(p)) : 0;
        const std::uint32_t length = get<std::uint32_t>(p);
        std::string_view entry(p, length);
        p += length;
        if (kind == kText) {
            text.append(entry);
            continue;
        }
        try {
            format_program(text, entry);
        } catch (const FieldError& e) {
            throw RecordError(e, row);
        }
        text.append("\r\n");
    }
    converted.clear();
    append_to_win1252(converted, text);
    const bool ok = std::fwrite(converted.data(), 1, converted.size(), file_) == converted.size();
    lines_.feed(converted);
    bytes_ += converted.size();
    return ok;
}

void OutputFile::hand_over() {
    if (buffer_.empty()) return;
    {
        std::unique_lock lock(mutex_);
        // Blocks while 16 pieces are queued, which bounds memory. A failure also wakes it, so the
        // error is raised here instead of waiting.
        done_.wait(lock, [&] { return pieces_.size() < kMaxWaiting || failure_ || record_failure_; });
        raise_failure();
        pieces_.push_back(std::move(buffer_));
        // Reuses a string the thread has emptied, keeping its capacity.
        if (!spare_.empty()) {
            buffer_ = std::move(spare_.back());
            spare_.pop_back();
        } else {
            buffer_ = std::string();
        }
        // The thread starts only when the first full piece is handed over.
        if (!thread_.joinable()) thread_ = std::thread([this] { write_pieces(); });
    }
    buffer_.clear();
    buffer_.reserve(kPiece);
    wake_.notify_one();
}

void OutputFile::write_pieces() {
    std::string text, converted;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !pieces_.empty(); });
        // On discard the queued pieces are dropped; on a normal stop the thread first writes all
        // of them.
        if (drop_ || (pieces_.empty() && stop_)) return;
        std::string piece = std::move(pieces_.front());
        pieces_.pop_front();
        // busy_ tells settle that a piece is being written outside the lock even when the queue is
        // already empty.
        busy_ = true;
        lock.unlock();
        bool ok = false;
        std::optional<RecordError> bad_record;
        std::optional<std::string> other;
        try {
            ok = write_piece(piece, text, converted);
        } catch (const RecordError& e) {
            bad_record = e;
        } catch (const std::exception& e) {
            other = e.what(); // out of memory, say: the file fails instead of the program
        }
        piece.clear();
        lock.lock();
        busy_ = false;
        spare_.push_back(std::move(piece));
        if (bad_record) {
            record_failure_ = std::move(bad_record);
            ok = false;
        } else if (!ok) {
            failure_ = "Erro de gravação no arquivo " + path_.string() + (other ? ": " + *other : "");
        }
        // After a failure the queue is cleared and the thread ends; the next hand_over, settle or
        // finish_writing raises the stored failure.
        if (!ok) pieces_.clear();
        done_.notify_all();
        if (!ok) return;
    }
}

void OutputFile::finish_writing() {
    if (!thread_.joinable()) {
        // A file smaller than a piece is written here, without a thread.
        write_buffer();
        return;
    }
    // Queues the rest of the buffer before stopping, so the thread writes it too.
    hand_over();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    check_failure();
}

void OutputFile::write_buffer() {
    std::string text, converted;
    if (!buffer_.empty() && !write_piece(buffer_, text, converted))
        throw FileError("Erro de gravação no arquivo " + path_.string());
    buffer_.clear();
}

void OutputFile::write(std::string_view utf8) {
    if (!file_ || written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    buffer_.push_back(kText);
    put(buffer_, static_cast<std::uint32_t>(utf8.size()));
    buffer_.append(utf8);
    // Hands over at 61440 bytes (64 KiB less 4096), so a piece stays near kPiece unless a single
    // entry is larger.
    if (buffer_.size() >= kPiece - 4096) hand_over();
}

void OutputFile::write_record(std::string_view program, long row) {
    if (!file_ || written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    buffer_.push_back(kProgram);
    // The row travels with the program so that a formatting failure on the thread can name it.
    put(buffer_, static_cast<std::int64_t>(row));
    put(buffer_, static_cast<std::uint32_t>(program.size()));
    buffer_.append(program);
    if (buffer_.size() >= kPiece - 4096) hand_over();
}

void OutputFile::settle() {
    if (!file_ || written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    if (!thread_.joinable()) {
        // Before the first piece is handed over, the records so far are written here.
        write_buffer();
        return;
    }
    hand_over();
    std::unique_lock lock(mutex_);
    // Waits until every queued piece is written, so a failed record surfaces here with its row.
    done_.wait(lock, [&] { return (pieces_.empty() && !busy_) || failure_ || record_failure_; });
    raise_failure();
}

void OutputFile::commit() {
    write_out();
    put_in_place();
}

void OutputFile::write_out() {
    if (!file_ || written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    finish_writing();
    // From here on, write, write_record and settle throw, and only put_in_place is accepted.
    written_out_ = true;
}

void OutputFile::put_in_place() {
    if (!file_ || !written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    // The data reaches the disk before the name does, so a crash never leaves a short file in place.
    bool ok = std::fflush(file_) == 0 && sync_file(file_);
    int r = std::fclose(file_);
    file_ = nullptr;
    if (!ok || r != 0) throw FileError("Erro ao fechar o arquivo " + path_.string());
    std::error_code ec;
    std::filesystem::rename(temp_, path_, ec);
    if (ec) throw FileError("Não foi possível substituir o arquivo " + path_.string() + ": " + ec.message());
    // temp_ is emptied so that discard in the destructor removes nothing.
    temp_.clear();
}

} // namespace korval::gen
