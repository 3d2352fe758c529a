#include "generator/output_file.h"

#include "data/win1252.h"

#include <fstream>
#include <sstream>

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

std::uint64_t size_in_kb(std::uint64_t bytes) {
    std::uint64_t q = bytes / 1024, r = bytes % 1024;
    if (r > 512 || (r == 512 && q % 2 == 1)) ++q;
    return q;
}

long count_lines(std::string_view s) {
    if (s.empty()) return 0;
    long lines = 0;
    bool first_empty = true;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (lines == 0) {
            first_empty = false;
        }
    }
    char last = s.back();
    if (last != '\r' && last != '\n') ++lines; // a last line without its end
    if (lines == 1 && first_empty) return 0;
    return lines;
}

long quantaslin(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw FileError("Não foi possível abrir o arquivo " + path.string());
    std::ostringstream ss;
    ss << f.rdbuf();
    return count_lines(ss.str());
}

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        std::filesystem::remove(path_, ec);
        if (ec) throw FileError("Não foi possível excluir o arquivo " + path_.string() + ": " + ec.message());
    }
    file_ = std::fopen(path_.string().c_str(), "wb");
    if (!file_) throw FileError("Não foi possível criar o arquivo " + path_.string());
    buffer_.reserve(1 << 16);
}

OutputFile::~OutputFile() {
    if (!file_) return;
    // A file dropped without close() (a run ended by an error) keeps what was written to it.
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    std::fclose(file_);
}

void OutputFile::flush() {
    if (buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        throw FileError("Erro de gravação no arquivo " + path_.string());
    buffer_.clear();
}

void OutputFile::write(std::string_view utf8) {
    if (!file_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    append_to_win1252(buffer_, utf8);
    if (buffer_.size() >= (1 << 16) - 4096) flush();
}

void OutputFile::close() {
    if (!file_) return;
    flush();
    int r = std::fclose(file_);
    file_ = nullptr;
    if (r != 0) throw FileError("Erro ao fechar o arquivo " + path_.string());
}

} // namespace korval::gen
