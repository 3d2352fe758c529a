#pragma once
// One court file being written: created empty (replacing an old one), filled line by line in
// Windows-1252, closed with its line count and size; and the row it has in the run's file list.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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

class OutputFile {
  public:
    // Deletes an existing file of that name and creates it empty. Raises FileError.
    explicit OutputFile(std::filesystem::path path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Writes UTF-8 text as Windows-1252 (characters it cannot hold become "?"). Raises FileError.
    void write(std::string_view utf8);
    // Closes the file. Raises FileError.
    void close();
    bool is_open() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    void flush();
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

} // namespace korval::gen
