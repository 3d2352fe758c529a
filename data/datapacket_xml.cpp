// Reading and writing the XML form of a data packet.
#include "data/datapacket.h"
#include "data/datapacket_values.h"
#include "data/win1252.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace korval {
namespace {

namespace fs = std::filesystem;

// u8string gives char8_t text, copied byte for byte into std::string for error messages.
std::string path_text(const fs::path& path) {
    auto u8 = path.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

std::string lower_ascii(std::string_view t) {
    std::string out;
    for (char c : t)
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return out;
}

// Value of the encoding pseudo-attribute of the XML declaration; empty when there is none.
std::string declared_encoding(std::string_view bytes) {
    // Only a declaration at the very first byte counts, and the search for "encoding" stops at the
    // first "?>".
    if (bytes.substr(0, 5) != "<?xml") return {};
    std::string_view decl = bytes.substr(0, bytes.find("?>"));
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    std::size_t i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || decl[i] != '=') return {};
    ++i;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    std::size_t end = decl.find(decl[i], i + 1);
    if (end == std::string_view::npos) return {};
    // Lowercased so the comparisons with "utf-8" and is_single_byte_latin ignore case.
    return lower_ascii(decl.substr(i + 1, end - i - 1));
}

bool is_single_byte_latin(std::string_view encoding) {
    return encoding == "iso-8859-1" || encoding == "iso8859-1" || encoding == "latin1" ||
           encoding == "latin-1" || encoding == "windows-1252" || encoding == "cp1252" ||
           encoding == "us-ascii" || encoding == "ascii";
}

// The product writes its files in Windows-1252 (declared ISO-8859-1 or not at all); other tools
// write UTF-8. Both come out as UTF-8 text. A file in UTF-16 (with its byte-order mark) is left for
// the XML parser to convert.
std::string to_utf8_text(std::string_view bytes, const std::string& source, pugi::xml_encoding& encoding) {
    // Every path that returns converted text hands the parser UTF-8.
    encoding = pugi::encoding_utf8;
    // A UTF-16 byte-order mark in either byte order passes the bytes through unchanged and lets
    // pugixml detect the encoding.
    if (bytes.size() >= 2 &&
        ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        encoding = pugi::encoding_auto;
        return std::string(bytes);
    }
    bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    // The UTF-8 mark is dropped, and its presence alone routes the file to the
    // UTF-8-or-Windows-1252 branch whatever it declares.
    if (bom) bytes.remove_prefix(3);
    std::string declared = declared_encoding(bytes);
    bool utf8 = is_valid_utf8(bytes);
    // An undeclared or UTF-8 file whose bytes are not valid UTF-8 is taken as Windows-1252.
    if (declared.empty() || bom || declared == "utf-8" || declared == "utf8")
        return utf8 ? std::string(bytes) : from_win1252(bytes);
    // A declared single-byte encoding is converted even when the bytes happen to be valid UTF-8.
    if (is_single_byte_latin(declared)) return from_win1252(bytes);
    throw DataPacketError(source + ": codificação de caracteres não suportada: " + declared);
}

int int_attribute(const pugi::xml_node& node, const char* name, const std::string& field,
                  const std::string& source) {
    pugi::xml_attribute a = node.attribute(name);
    // A missing attribute counts as 0, the value serialize leaves out.
    if (!a) return 0;
    std::string_view t = a.value();
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be a non-negative integer; from_chars accepts a leading '-', so
    // negatives are refused here.
    if (ec != std::errc() || end != t.data() + t.size() || v < 0)
        throw DataPacketError(source + ": atributo " + name + " inválido no campo " + field + ": '" +
                              std::string(t) + "'");
    return v;
}

// Attribute text: markup characters as entities, CR, LF and TAB as character references so that
// they survive (a parser turns literal ones into blanks); other control characters cannot appear
// in XML and become "?".
void append_escaped(std::string& out, std::string_view text) {
    // Single quotes pass through because every value is written inside double quotes.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            // The unsigned cast keeps bytes of 128 and above, such as UTF-8 sequences, and turns
            // only the remaining control characters into '?'.
            out.push_back(static_cast<unsigned char>(c) < 32 ? '?' : c);
        }
    }
}

void append_attribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    append_escaped(out, value);
    out += '"';
}

// Removes the temporary file of a save unless it was renamed into place.
class TempFile {
  public:
    explicit TempFile(fs::path path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempFile() {
        std::error_code ec;
        if (!renamed_) fs::remove(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void renamed() { renamed_ = true; }

  private:
    fs::path path_;
    bool renamed_ = false;
};

fs::path temporary_beside(const fs::path& path) {
    std::random_device rd;
    char suffix[16];
    // A random 32-bit suffix in the target's own folder makes a clash with another temporary file
    // unlikely and keeps the final rename on one filesystem, e.g. "codes.xml" gets
    // "codes.xml.1a2b3c4d.tmp".
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    fs::path name = path.filename();
    name += suffix;
    return path.parent_path() / name;
}

} // namespace

DataPacket DataPacket::parse(std::string_view bytes, std::string_view source_name) {
    const std::string source(source_name);
    auto fail = [&](const std::string& what) { return DataPacketError(source + ": " + what); };

    // Input of only blanks is reported as empty before it reaches the parser.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) throw fail("arquivo vazio");
    pugi::xml_encoding encoding;
    std::string text = to_utf8_text(bytes, source, encoding);
    // Declared after text so it is destroyed first: load_buffer_inplace parses inside text's
    // buffer and the nodes point into it.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, encoding);
    // A document with no root element gets the same message as a root with the wrong name.
    if (parsed.status == pugi::status_no_document_element) throw fail("elemento DATAPACKET não encontrado");
    if (!parsed)
        throw fail("arquivo XML inválido na posição " + std::to_string(parsed.offset) + " (" +
                   parsed.description() + ")");

    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "DATAPACKET") != 0) throw fail("elemento DATAPACKET não encontrado");
    pugi::xml_node metadata = root.child("METADATA");
    if (!metadata) throw fail("elemento METADATA não encontrado");
    pugi::xml_node fields = metadata.child("FIELDS");
    if (!fields) throw fail("elemento FIELDS não encontrado");

    DataPacket packet;
    // FIELD elements are read in document order, which fixes the positions that row values use.
    for (pugi::xml_node node : fields.children("FIELD")) {
        FieldDef f;
        f.name = node.attribute("attrname").value();
        if (f.name.empty()) throw fail("campo sem o atributo attrname");
        pugi::xml_attribute type = node.attribute("fieldtype");
        if (!type || !*type.value()) throw fail("campo " + f.name + " sem o atributo fieldtype");
        f.type = type.value();
        f.width = int_attribute(node, "WIDTH", f.name, source);
        f.decimals = int_attribute(node, "DECIMALS", f.name, source);
        f.subtype = node.attribute("SUBTYPE").value();
        // required is true only for the text "true" in any case; any other text, or none, means
        // false.
        f.required = lower_ascii(node.attribute("required").value()) == "true";
        // add_field's own rejection of an invalid or repeated name is raised again with the file
        // name in front.
        try {
            packet.add_field(std::move(f));
        } catch (const DataPacketError& e) {
            throw fail(e.what());
        }
    }
    // A missing PARAMS gives an empty node, so no parameters are read.
    for (pugi::xml_attribute a : metadata.child("PARAMS").attributes())
        packet.params_.emplace_back(a.name(), a.value());

    std::size_t number = 0;
    // A missing ROWDATA likewise gives no rows; number counts ROW elements from 1 for messages.
    for (pugi::xml_node node : root.child("ROWDATA").children("ROW")) {
        ++number;
        Row row;
        // Every field starts NULL; only attributes present in the ROW fill it.
        row.values.resize(packet.fields_.size());
        for (pugi::xml_attribute a : node.attributes()) {
            std::string_view name = a.name();
            std::string_view value = a.value();
            if (name == "RowState") {
                // RowState must be a whole int, negatives allowed; it is not a field and never
                // lands in values.
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), row.row_state);
                if (ec != std::errc() || end != value.data() + value.size())
                    throw fail("RowState inválido no registro " + std::to_string(number) + ": '" +
                               std::string(value) + "'");
                continue;
            }
            int i = packet.field_index(name);
            if (i < 0) continue; // attributes that are not fields carry nothing for the table
            const FieldDef& f = packet.fields_[static_cast<std::size_t>(i)];
            // Rows go straight into rows_ without add_row, so values are converted by from_file
            // instead of normalize, and a text field keeps its file length even past WIDTH.
            if (!datapacket::from_file(f, value, row.values[static_cast<std::size_t>(i)]))
                throw fail("valor inválido no campo " + f.name + " (" + f.type + ") do registro " +
                           std::to_string(number) + ": '" + std::string(value) + "'");
        }
        packet.rows_.push_back(std::move(row));
    }
    return packet;
}

std::string DataPacket::serialize() const {
    // Built as UTF-8 and converted to Windows-1252 at the end, matching this declaration.
    std::string xml = R"(<?xml version="1.0" encoding="windows-1252" standalone="yes"?>)";
    xml += R"(<DATAPACKET Version="2.0"><METADATA><FIELDS>)";
    for (const FieldDef& f : fields_) {
        xml += "<FIELD";
        append_attribute(xml, "attrname", f.name);
        append_attribute(xml, "fieldtype", f.type);
        if (f.required) append_attribute(xml, "required", "true");
        if (!f.subtype.empty()) append_attribute(xml, "SUBTYPE", f.subtype);
        // Zero DECIMALS and WIDTH are omitted; int_attribute reads their absence back as 0.
        if (f.decimals != 0) append_attribute(xml, "DECIMALS", std::to_string(f.decimals));
        if (f.width != 0) append_attribute(xml, "WIDTH", std::to_string(f.width));
        xml += "/>";
    }
    // PARAMS is written even when it has no attributes.
    xml += "</FIELDS><PARAMS";
    for (const auto& [name, value] : params_)
        append_attribute(xml, name, value);
    xml += "/></METADATA><ROWDATA>";
    for (const Row& row : rows_) {
        xml += "<ROW";
        if (row.row_state != 0) append_attribute(xml, "RowState", std::to_string(row.row_state));
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (const Value& v = row.values[i])
                append_attribute(xml, fields_[i].name, datapacket::to_file(fields_[i], *v));
        xml += "/>";
    }
    xml += "</ROWDATA></DATAPACKET>\r\n";
    return to_win1252(xml);
}

DataPacket DataPacket::load(const std::filesystem::path& path) {
    const std::string name = path_text(path);
    std::error_code ec;
    // With an error_code, a failure of the check itself also reads as not found.
    if (!fs::exists(path, ec)) throw DataPacketError(name + ": arquivo não encontrado");
    if (fs::is_directory(path, ec)) throw DataPacketError(name + ": não é um arquivo");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataPacketError(name + ": não foi possível abrir o arquivo");
    // Binary mode keeps CR LF and the encoding's bytes exactly as stored.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw DataPacketError(name + ": erro de leitura do arquivo");
    return parse(bytes, name);
}

void DataPacket::save(const std::filesystem::path& path) const {
    const std::string name = path_text(path);
    // Serializing first means a failure there leaves no temporary file behind.
    const std::string bytes = serialize();
    TempFile temp(temporary_beside(path));
    {
        std::ofstream out(temp.path(), std::ios::binary | std::ios::trunc);
        if (!out) throw DataPacketError(name + ": não foi possível criar o arquivo");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw DataPacketError(name + ": erro de gravação do arquivo");
    }
    std::error_code ec;
    // rename replaces an existing target; until it succeeds the previous file is untouched.
    fs::rename(temp.path(), path, ec);
    if (ec) throw DataPacketError(name + ": não foi possível substituir o arquivo (" + ec.message() + ")");
    // Only after a successful rename is the temporary file kept; any throw above lets TempFile
    // delete it.
    temp.renamed();
}

} // namespace korval
