#include "generator/output_file.h"

#include "data/file_lock.h"
#include "data/win1252.h"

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
        if (first != begin) first_empty_ = false;
    }
    // CR, LF and CR LF each end a line: the CRs and LFs less the pairs (a pair may be split between
    // pieces). memchr hops over the long runs of other bytes.
    long crs = 0, lfs = 0, pairs = 0;
    if (pending_cr_ && *begin == '\n') ++pairs;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p) {
        ++crs;
        if (p + 1 < end && p[1] == '\n') ++pairs;
    }
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++lfs;
    lines_ += crs + lfs - pairs;
    pending_cr_ = end[-1] == '\r';
    last_ = end[-1];
    any_ = true;
}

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
    std::string buffer(1 << 20, '\0');
    while (f.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || f.gcount() > 0)
        counter.feed(std::string_view(buffer.data(), static_cast<std::size_t>(f.gcount())));
    return counter.lines();
}

void remove_temporary_files(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (name.size() > kTemporarySuffix.size() && name.ends_with(kTemporarySuffix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
    temp_ = path_;
    temp_ += std::string(kTemporarySuffix);
#ifdef _WIN32
    file_ = _wfopen(temp_.c_str(), L"wb");
#else
    file_ = std::fopen(temp_.c_str(), "wb");
#endif
    if (!file_) throw FileError("Não foi possível criar o arquivo " + path_.string());
    buffer_.reserve(1 << 16);
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() noexcept {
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

void OutputFile::flush() {
    if (buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        throw FileError("Erro de gravação no arquivo " + path_.string());
    lines_.feed(buffer_);
    bytes_ += buffer_.size();
    buffer_.clear();
}

void OutputFile::write(std::string_view utf8) {
    if (!file_ || written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    append_to_win1252(buffer_, utf8);
    if (buffer_.size() >= (1 << 16) - 4096) flush();
}

void OutputFile::commit() {
    write_out();
    put_in_place();
}

void OutputFile::write_out() {
    if (!file_ || written_out_) throw FileError("O arquivo " + path_.string() + " não está aberto");
    flush();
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
    temp_.clear();
}

} // namespace korval::gen
