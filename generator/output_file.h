#pragma once
// One court file being written: filled line by line in Windows-1252 under a temporary name in the
// output folder, and renamed over the old file only when it is closed whole; and the row it has in
// the run's file list. A file that is dropped without being committed (a failed or cancelled run)
// leaves the previous version of the file as it was. The text is converted, its lines counted and
// written to the disk by a thread of the file's own, in pieces of 64 KB, while the writer goes on
// with its next rows; the thread also formats the records handed over as programs (Record).
#include "generator/record.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace korval::gen {

// The six pictures a file's row can show.
enum class FileStatus {
    Errors = 0,       // "Arquivo Criado com Erros"
    Generated = 1,    // "Arquivo Gerado com Sucesso"
    Empty = 2,        // "Arquivo sem Registros"
    Filling = 3,      // "Arquivo sendo Preenchido"
    Cancelled = 4,    // cancelled by the user
    NotGenerated = 5, // "Não Gerado"
};
std::string_view status_legend(FileStatus s);

// A row of the file list: Arquivo, ID, Status, Tipo de Arquivo, Linhas, Data, Tamanho.
struct FileRow {
    std::string arquivo; // table + ".TXT"
    std::string id;
    FileStatus status = FileStatus::Filling;
    std::string tipo;
    std::string linhas;              // filled when closed
    std::string data;                // DD/MM/YYYY, filled when closed
    std::string tamanho;             // "2 Kb", filled when closed
    std::string nota;                // why a file was not written, when it was not
    std::size_t done = 0, total = 1; // the row's own progress bar
};

// An input/output failure on a court file; the message names the file.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Kilobytes shown for a file size: bytes / 1024 rounded to the nearest, a tie to the even one.
std::uint64_t size_in_kb(std::uint64_t bytes);
// Lines of a text file as a line-by-line reader counts them (CR LF, CR or LF end a line); a file whose
// only line is empty, or an empty file, has 0.
long count_lines(std::string_view bytes);
// quantaslin: the same for a file on disk. Raises FileError when it cannot be read.
long quantaslin(const std::filesystem::path& path);

// Counts lines as count_lines does, over a text given in pieces.
class LineCounter {
  public:
    void feed(std::string_view piece);
    long lines() const;

  private:
    long lines_ = 0;
    bool first_empty_ = true, pending_cr_ = false, any_ = false;
    char last_ = 0;
};

// The suffix of the temporary files; a run removes those a killed run left behind.
inline constexpr std::string_view kTemporarySuffix = ".korval-tmp";
// Removes the temporary files left in a folder (by a run that was killed). Errors are ignored.
void remove_temporary_files(const std::filesystem::path& folder);

class OutputFile {
  public:
    // Creates the temporary file beside `path`, empty. Raises FileError.
    explicit OutputFile(std::filesystem::path path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without commit(): the temporary file is removed and the old file stays.
    ~OutputFile();

    // Writes UTF-8 text as Windows-1252 (characters it cannot hold become "?"). Raises FileError
    // (here or at a later call: the disk is written in the background).
    void write(std::string_view utf8);
    // Writes a deferred record (Record::program) and its line end; `row` is its row, for the failure
    // of a field. A failure raises RecordError here or at a later call.
    void write_record(std::string_view program, long row);
    // Waits until every record handed over so far is formatted and written. Raises RecordError or
    // FileError.
    void settle();
    // Closes the file and renames it over the old one. Raises FileError (the old file then stays).
    // The same as write_out() followed by put_in_place().
    void commit();
    // Hands the last bytes to the file and waits until all are written; nothing can be written after
    // it. Raises FileError.
    void write_out();
    // After write_out(): the data reaches the disk, the file is closed and renamed over the old one.
    // Raises FileError (the old file then stays). It may run on another thread than the writing.
    void put_in_place();
    // Closes and removes the temporary file; the old file stays. Never raises.
    void discard() noexcept;
    bool is_open() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& temporary_path() const { return temp_; }
    // After write_out(): the lines written, as quantaslin counts them in the file.
    long lines() const { return lines_.lines(); }
    // After write_out(): the bytes written (in Windows-1252), the size the file has once in place.
    std::uint64_t bytes() const { return bytes_; }

  private:
    // Hands the text gathered so far to the writing thread (started with the first piece).
    void hand_over();
    // Waits until the writing thread has written every piece and stops it; raises its failure.
    void finish_writing();
    // The writing thread: converts, counts and writes the pieces in order.
    void write_pieces();
    // Formats, converts, counts and writes one piece; false when the disk refused it. Raises
    // RecordError.
    bool write_piece(std::string_view piece, std::string& text, std::string& converted);
    // Raises the failure of the writing thread, if any (under mutex_).
    void raise_failure() const;
    // Writes what the buffer holds here, on the caller's thread (before the writing thread starts).
    void write_buffer();
    void check_failure();

    std::filesystem::path path_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    std::string buffer_; // UTF-8 text not handed over yet
    bool written_out_ = false;

    // Shared with the writing thread (under mutex_).
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> pieces_;
    std::vector<std::string> spare_; // emptied pieces, their memory used again
    bool stop_ = false, drop_ = false, busy_ = false;
    std::optional<std::string> failure_;
    std::optional<RecordError> record_failure_;
    std::thread thread_;
    // Written by the writing thread only; read after it has stopped.
    LineCounter lines_;
    std::uint64_t bytes_ = 0;
};

} // namespace korval::gen
