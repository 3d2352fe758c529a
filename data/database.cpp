/*
 * Wraps the Firebird client behind a small connection API. Connection::Impl loads the client
 * library, builds the attach parameters, attaches and runs statements in transactions it commits
 * itself. ResultSet stores fetched rows in a flat cell array, with texts in one pooled string and
 * doubles in a side vector. Every public statement call runs inside a Running guard, so
 * cancel_operation() from another thread can interrupt it. For a remote database, a watch thread
 * closes a connection whose server ignores the cancel, and the next statement reattaches. Client
 * failures reach callers as Error, Cancelled or ApplyError.
 */
#include "data/database.h"

#include "data/platform.h"
#include "data/routines.h"
#include "data/win1252.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace korval::db {
namespace {

using namespace Firebird;

constexpr unsigned kCharsetWin1252 = 53;

// The message shown when the Firebird client library cannot be loaded.
constexpr const char* kMissingLibrary =
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! "
    "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.";

using GetMaster = IMaster* (*)();

// Whether a status vector holds the error `code` (anywhere in its chain).
bool has_error(const IStatus* status, ISC_STATUS code) {
    // Walks the status vector cluster by cluster: a cstring argument takes three slots and any
    // other two, so codes are compared only right after gds tags.
    const ISC_STATUS* v = reinterpret_cast<const ISC_STATUS*>(status->getErrors());
    while (v && *v != isc_arg_end) {
        if (*v == isc_arg_gds && v[1] == code) return true;
        v += *v == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The first error code of a status vector, 0 when there is none.
long first_error(const IStatus* status) {
    const ISC_STATUS* v = reinterpret_cast<const ISC_STATUS*>(status->getErrors());
    // Only the leading gds code counts; a vector that starts with any other tag gives 0.
    return v && v[0] == isc_arg_gds ? static_cast<long>(v[1]) : 0;
}

// A database name split into server and path. Firebird names a database "path" (no server),
// "server:path", "server/port:path", "inet://server[:port]/path" or "\\server\path"; a single letter
// before the colon is a Windows drive, not a server.
struct Target {
    std::string server;
    std::string path;
};

Target split_target(const std::string& name) {
    // "\\srv\db\x.fdb" gives server "srv" and path "\db\x.fdb", keeping the leading backslash.
    // Without a second backslash the whole rest is the server and the path is empty.
    if (name.rfind("\\\\", 0) == 0) {
        auto end = name.find('\\', 2);
        if (end == std::string::npos) return {name.substr(2), {}};
        return {name.substr(2, end - 2), name.substr(end)};
    }
    for (std::string_view protocol : {"inet://", "inet4://", "inet6://", "xnet://", "wnet://"}) {
        if (name.rfind(protocol, 0) != 0) continue;
        std::string rest = name.substr(protocol.size());
        // xnet is given no server: everything after the prefix is the path, so describe() and the
        // remote checks treat it as local.
        if (protocol == "xnet://") return {{}, rest};
        auto slash = rest.find('/');
        if (slash == std::string::npos) return {rest, {}};
        return {rest.substr(0, slash), rest.substr(slash + 1)};
    }
    auto colon = name.find(':');
    // colon > 1 keeps a drive letter local: in "C:\data\x.fdb" the colon is at index 1, while
    // "srv:/data/x.fdb" splits at index 3.
    if (colon != std::string::npos && colon > 1) return {name.substr(0, colon), name.substr(colon + 1)};
    return {{}, name};
}

// Packs a date into one integer (YYYYMMDD) and back.
std::int64_t pack_date(unsigned y, unsigned m, unsigned d) {
    // Example: 2012-03-05 packs to 20120305, and unpack_date takes it apart with /10000, /100%100
    // and %100.
    return y * 10000LL + m * 100 + d;
}
Date unpack_date(std::int64_t v) {
    return Date{static_cast<int>(v / 10000), static_cast<int>(v / 100 % 100), static_cast<int>(v % 100)};
}

void append_time(std::string& out, std::int64_t fractions) {
    // Sub-second fractions are truncated; 45296 seconds print as 12:34:56.
    unsigned total = static_cast<unsigned>(fractions / ISC_TIME_SECONDS_PRECISION);
    char b[16];
    std::snprintf(b, sizeof b, "%02u:%02u:%02u", total / 3600, total / 60 % 60, total % 60);
    out += b;
}

void append_double(std::string& out, double v) {
    // Fifteen significant digits, as the regional float-to-text conversion writes them.
    char b[64];
    // %.15g drops trailing zeros, so 2.5 prints as 2,5 and 100 as 100, with the point turned into
    // a comma.
    std::snprintf(b, sizeof b, "%.15g", v);
    for (char* p = b; *p; ++p) {
        if (*p == '.') *p = ',';
        if (*p == 'e') {
            // 1e+20 -> 1E20, 1e-05 -> 1E-5
            *p = 'E';
            char* q = p + 1;
            bool neg = *q == '-';
            if (*q == '+' || *q == '-') ++q;
            // Leading zeros of the exponent are skipped, but the last digit is kept, so 1e+00
            // gives 1E0.
            while (*q == '0' && q[1])
                ++q;
            out.append(b, p + 1);
            if (neg) out.push_back('-');
            out += q;
            return;
        }
    }
    out += b;
}

} // namespace

std::string describe(const Settings& settings) {
    Target t = split_target(settings.database);
    // Only the parsed server decides the wording, so UNC and inet names read as remote.
    if (t.server.empty()) return "banco de dados local \"" + t.path + "\"";
    return "banco de dados \"" + t.path + "\" no servidor \"" + t.server + "\"";
}

// ---------------------------------------------------------------------------------------------
// Row

std::string Row::text(std::string_view column) const {
    // Every by-name accessor resolves the column through find() on each call, which the hint keeps
    // cheap for repeated names.
    return rs_->text(index_, rs_->index_of(column));
}
void Row::append_text(std::string& out, std::string_view column) const {
    rs_->append_text(out, index_, rs_->index_of(column));
}
std::string Row::text(int column) const {
    return rs_->text(index_, column);
}
bool Row::is_null(std::string_view column) const {
    return rs_->is_null(index_, rs_->index_of(column));
}
bool Row::is_null(int column) const {
    return rs_->is_null(index_, column);
}
std::optional<Decimal> Row::decimal(std::string_view column) const {
    return rs_->decimal(index_, rs_->index_of(column));
}
std::optional<Decimal> Row::decimal(int column) const {
    return rs_->decimal(index_, column);
}
std::optional<std::int64_t> Row::integer(std::string_view column) const {
    return rs_->integer(index_, rs_->index_of(column));
}
std::optional<Date> Row::date(std::string_view column) const {
    return rs_->date(index_, rs_->index_of(column));
}
std::optional<Date> Row::date(int column) const {
    return rs_->date(index_, column);
}

// ---------------------------------------------------------------------------------------------
// ResultSet

int ResultSet::find(std::string_view name) const {
    // Writers look columns up by name for every row and mostly spell them as the query does: an exact
    // match first, then one blind to case. Column names are ASCII, so the comparison stays clear of
    // the locale.
    auto same = [&](const std::string& n) {
        return n.size() == name.size() && std::memcmp(n.data(), name.data(), name.size()) == 0;
    };
    // The column found last time for a name at this place, if its name is still the same text: only
    // first exact matches are kept, so it is the column the scan below would find.
    auto& hint = hints_.guesses[ColumnHints::slot(name)];
    // Hints are stored as index + 1, so 0 means none. The name comparison rejects a hint left by
    // another name that maps to the same slot, which also makes relaxed ordering enough, since a
    // racing value is only a guess.
    if (std::uint32_t h = hint.load(std::memory_order_relaxed); h != 0 && h <= columns_.size() &&
                                                                  same(columns_[h - 1].name))
        return static_cast<int>(h - 1);
    // The size and the first letter rule out nearly every other column before the bytes are compared.
    if (!name.empty())
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const auto& n = columns_[i].name;
            if (n[0] == name[0] && same(n)) {
                hint.store(static_cast<std::uint32_t>(i + 1), std::memory_order_relaxed);
                return static_cast<int>(i);
            }
        }
    // The case-blind pass runs only when no exact match exists, and its result is never stored, so
    // the hint always names an exact match.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto& n = columns_[i].name;
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(),
                                                  [&](char a, char b) { return upper(a) == upper(b); }))
            return static_cast<int>(i);
    }
    return -1;
}

int ResultSet::index_of(std::string_view name) const {
    int i = find(name);
    // Unknown names throw instead of giving -1, so a misspelled column in a Row accessor fails
    // with the name in the message.
    if (i < 0) throw Error("Campo '" + std::string(name) + "' não encontrado no resultado da consulta");
    return i;
}

void ResultSet::append_text(std::string& out, std::size_t row, int col) const {
    const Cell& c = cell(row, col);
    // A NULL cell appends nothing, so text() of a NULL is the empty string, the same as an empty
    // text.
    if (c.null) return;
    const Column& info = columns_[col];
    switch (info.kind) {
    case Kind::Integer: {
        char b[24];
        auto end = std::to_chars(b, b + sizeof b, static_cast<long long>(c.number)).ptr;
        out.append(b, end);
        break;
    }
    case Kind::Decimal:
        // Decimal cells hold the unscaled integer: 12345 with scale 2 prints as 123,45.
        out += Decimal::scaled(c.number, info.scale).text(',');
        break;
    case Kind::Double:
        // Double cells hold an index into doubles_, not the value.
        append_double(out, doubles_[c.number]);
        break;
    case Kind::Text:
    case Kind::Other:
        // Text cells hold the pool_ offset in number and the byte count in length.
        out.append(pool_, static_cast<std::size_t>(c.number), c.length);
        break;
    case Kind::Boolean:
        out += c.number ? "True" : "False";
        break;
    case Kind::Date:
        out += unpack_date(c.number).text();
        break;
    case Kind::Time:
        append_time(out, c.number);
        break;
    case Kind::Timestamp:
        out += unpack_date(c.number).text();
        // A timestamp keeps its time of day in length; midnight, time 0, prints the date alone.
        if (c.length != 0) {
            out.push_back(' ');
            append_time(out, c.length);
        }
        break;
    }
}

// Starts a result with the given columns and no rows; add_row must come before any copy or
// set_text.
ResultBuilder::ResultBuilder(std::vector<ResultSet::Column> columns) {
    rs_.columns_ = std::move(columns);
}

void ResultBuilder::add_row() {
    // Each row adds one default-constructed cell per column; copy and set_text fill cells of the
    // last row only.
    rs_.cells_.resize(rs_.cells_.size() + rs_.columns_.size());
    ++rs_.rows_;
}

void ResultBuilder::copy(int col, const ResultSet& from, std::size_t row, int from_col) {
    const ResultSet::Column& to = rs_.columns_.at(static_cast<std::size_t>(col));
    const ResultSet::Column& source = from.column_info(from_col);
    // Kind and scale must match because the cell's number is read through the target column: a
    // scale-2 value 123.45 copied under scale 3 would read as 12.345.
    if (rs_.rows_ == 0 || to.kind != source.kind || to.scale != source.scale)
        throw Error("Coluna " + source.name + " copiada para " + to.name + " de outro tipo");
    ResultSet::Cell c = from.cell(row, from_col);
    if (!c.null) {
        // Doubles and texts live outside the cell, so they are copied into this result's own
        // doubles_ and pool_ and the cell's index or offset is rewritten; the text length comes
        // with the copied cell.
        if (source.kind == Kind::Double) {
            rs_.doubles_.push_back(from.doubles_[static_cast<std::size_t>(c.number)]);
            c.number = static_cast<std::int64_t>(rs_.doubles_.size() - 1);
        } else if (source.kind == Kind::Text || source.kind == Kind::Other) {
            c.number = static_cast<std::int64_t>(rs_.pool_.size());
            rs_.pool_.append(from.text_view(row, from_col));
        }
    }
    rs_.cells_[(rs_.rows_ - 1) * rs_.columns_.size() + static_cast<std::size_t>(col)] = c;
}

void ResultBuilder::set_text(int col, std::string_view text) {
    const ResultSet::Column& to = rs_.columns_.at(static_cast<std::size_t>(col));
    if (rs_.rows_ == 0 || to.kind != Kind::Text) throw Error("Coluna " + to.name + " não é de texto");
    // Unlike fetched text, these bytes go into the pool as given, with no code-page conversion.
    ResultSet::Cell c;
    c.null = false;
    c.number = static_cast<std::int64_t>(rs_.pool_.size());
    c.length = static_cast<std::uint32_t>(text.size());
    rs_.pool_.append(text);
    rs_.cells_[(rs_.rows_ - 1) * rs_.columns_.size() + static_cast<std::size_t>(col)] = c;
}

ResultSet ResultBuilder::take() {
    // Moves the result out and leaves the builder holding an empty one with no columns.
    return std::exchange(rs_, ResultSet());
}

// append_text lets a writer add many cells to one buffer; text() wraps it for a single value.
std::string ResultSet::text(std::size_t row, int col) const {
    std::string s;
    append_text(s, row, col);
    return s;
}

std::optional<Decimal> ResultSet::decimal(std::size_t row, int col) const {
    const Cell& c = cell(row, col);
    if (c.null) return std::nullopt;
    switch (columns_[col].kind) {
    case Kind::Integer:
    case Kind::Boolean:
        // Booleans read as 1 or 0.
        return Decimal(c.number);
    case Kind::Decimal:
        return Decimal::scaled(c.number, columns_[col].scale);
    case Kind::Double:
        return Decimal::from_double(doubles_[c.number]);
    default:
        // Text and other kinds go through their text and Decimal::parse.
        return Decimal::parse(text(row, col));
    }
}

std::optional<std::int64_t> ResultSet::integer(std::size_t row, int col) const {
    auto d = decimal(row, col);
    if (!d) return std::nullopt;
    // Goes through decimal(), so a scaled, double or text value is rounded to whole by
    // Decimal::round(0).
    return d->round(0).whole();
}

std::optional<Date> ResultSet::date(std::size_t row, int col) const {
    const Cell& c = cell(row, col);
    if (c.null) return std::nullopt;
    switch (columns_[col].kind) {
    case Kind::Date:
    case Kind::Timestamp:
        // A timestamp gives only its date part; other kinds are parsed by Date::parse from their
        // text.
        return unpack_date(c.number);
    default:
        return Date::parse(text(row, col));
    }
}

// ---------------------------------------------------------------------------------------------
// Connection

namespace {

// A failure to connect says what it tried before the client's message, and that the server did not
// answer when the client gave up after the timeout (its own message then says little).
[[noreturn]] void rethrow_connect_error(const Error& e, const Settings& settings, bool creating,
                                        std::chrono::steady_clock::time_point started) {
    // The timeout note appears only for a remote database with a timeout set, once 90% of it has
    // passed: with 15 s, after 13.5 s. A local attach or a quick refusal gets no note.
    std::string text = std::string(creating ? "Não foi possível criar o " : "Não foi possível conectar ao ") +
                       describe(settings);
    auto waited = std::chrono::steady_clock::now() - started;
    if (settings.connect_timeout > 0 && !split_target(settings.database).server.empty() &&
        waited >= std::chrono::milliseconds(settings.connect_timeout * 900))
        text += ": o servidor não respondeu em " + std::to_string(settings.connect_timeout) + " s";
    // The client's error code is kept, so callers can still test it.
    throw Error(text + ".\n" + e.what(), e.code());
}

} // namespace

// Owns the loaded client library and the master, util, provider and attachment interfaces. The
// cancel fields are mutable because cancel() and the Running guard change them through const
// methods.
struct Connection::Impl {
    Settings settings;
    platform::Library library;
    IMaster* master = nullptr;
    IUtil* util = nullptr;
    IProvider* provider = nullptr;
    IAttachment* attachment = nullptr;
    // Called by Connection::query with each query's text and parameters; execute, apply,
    // insert_many and run_script do not call it.
    Connection::QueryObserver query_observer;

    // Cancelling from another thread: whether a statement runs (and which), whether a cancel was
    // sent to it, and the watch that closes the connection to a server that does not take the cancel.
    bool remote = false;
    mutable std::mutex cancel_mutex;
    mutable std::condition_variable_any cancel_changed;
    mutable bool running = false;
    mutable bool cancel_sent = false;
    mutable bool aborted = false;        // the connection was closed by a cancel; reattached on next use
    mutable std::uint64_t statement = 0; // serial of the running statement
    mutable std::uint64_t watched = 0;   // the statement the watch closes the connection of, 0: none
    // When the watch gives up on the watched statement: kCancelGrace after the cancel was sent.
    mutable std::chrono::steady_clock::time_point give_up;
    mutable std::jthread watch;

    // A server that has not ended the cancelled statement after this long is taken as frozen.
    static constexpr std::chrono::seconds kCancelGrace{2};

    ~Impl() {
        // The watch is stopped and joined first, because it reads these fields and may call
        // send_cancel on the attachment detached below.
        if (watch.joinable()) {
            watch.request_stop();
            watch.join();
        }
        if (!master) return;
        IStatus* status = master->getStatus();
        CheckStatusWrapper st(status);
        if (attachment) {
            attachment->detach(&st);
            // release() is called only when detach fails; a successful detach already frees the
            // interface.
            if (st.getState() & IStatus::STATE_ERRORS) attachment->release();
        }
        if (provider) provider->release();
        status->dispose();
    }

    // Status wrapper that throws FbException; converted to db::Error by guard().
    struct Status {
        IStatus* status;
        ThrowStatusWrapper wrapper;
        // Each Status takes a fresh status object from master and disposes of it at scope end;
        // operator& lets `&st` pass the throwing wrapper to client calls.
        explicit Status(IMaster* m) : status(m->getStatus()), wrapper(status) {}
        ~Status() { status->dispose(); }
        ThrowStatusWrapper* operator&() { return &wrapper; }
    };

    std::string message(const FbException& e) const {
        char buf[2048];
        // formatStatus writes the client's text for the whole error chain, cut to the buffer size.
        util->formatStatus(buf, sizeof buf, e.getStatus());
        return buf;
    }

    // Runs f and maps client exceptions; db exceptions thrown inside f pass through unchanged.
    template <typename F> auto guard(F&& f) const {
        try {
            return f();
        } catch (const FbException& e) {
            // A client cancel code wins. Next, a connection closed by the watch turns whatever
            // error followed into Cancelled with its own text. Anything else becomes Error
            // carrying the first code.
            if (has_error(e.getStatus(), isc_cancelled)) throw Cancelled(message(e), isc_cancelled);
            bool closed;
            {
                std::lock_guard lock(cancel_mutex);
                closed = aborted;
            }
            if (closed)
                throw Cancelled(
                    "Operação cancelada: o servidor não respondeu ao cancelamento e a conexão foi "
                    "encerrada.\n" +
                        message(e),
                    isc_cancelled);
            throw Error(message(e), first_error(e.getStatus()));
        }
    }

    // Attaches to (or creates) the database of the settings.
    void attach(bool creating) {
        // The parameter block is built before timing starts, so only the attach itself counts
        // toward the timeout note.
        auto params = dpb(creating);
        Status st(master);
        const auto started = std::chrono::steady_clock::now();
        try {
            attachment = guard([&] {
                const char* name = settings.database.c_str();
                auto length = static_cast<unsigned>(params.size());
                return creating ? provider->createDatabase(&st, name, length, params.data())
                                : provider->attachDatabase(&st, name, length, params.data());
            });
        } catch (const Error& e) {
            rethrow_connect_error(e, settings, creating, started);
        }
    }

    // A connection closed by a cancel is opened again before the next statement (a failure leaves
    // it closed, to be tried again by the one after).
    void reattach_if_aborted() {
        {
            // The lock is dropped before reattaching, so a cancel() from another thread does not
            // wait on the attach.
            std::lock_guard lock(cancel_mutex);
            if (!aborted) return;
        }
        // The attachment the abort closed is detached, or released if detach fails, so its
        // interface is freed before attach replaces the pointer.
        if (attachment) {
            IStatus* s = master->getStatus();
            CheckStatusWrapper st(s);
            attachment->detach(&st);
            if (st.getState() & IStatus::STATE_ERRORS) attachment->release();
            s->dispose();
            attachment = nullptr;
        }
        attach(false);
        std::lock_guard lock(cancel_mutex);
        aborted = false;
    }

    // Marks a statement as running, so that cancel_operation() can interrupt it. A cancel that
    // reaches the database after the statement ended would interrupt the next one: it is withdrawn
    // when the statement ends.
    struct Running {
        const Impl& impl;
        // Reattaching happens before the statement counts as running, so a cancel issued meanwhile
        // finds running false and does nothing.
        explicit Running(const Impl& i) : impl(i) {
            const_cast<Impl&>(impl).reattach_if_aborted();
            std::lock_guard lock(impl.cancel_mutex);
            impl.running = true;
            // The serial lets the watch tell whether the statement it watches is still the one
            // running.
            ++impl.statement;
        }
        ~Running() {
            std::lock_guard lock(impl.cancel_mutex);
            impl.running = false;
            impl.cancel_changed.notify_all();
            // Disable then enable clears the pending cancel while leaving cancels allowed for
            // later statements; an aborted attachment is skipped because it is reattached anyway.
            if (!impl.cancel_sent) return;
            impl.cancel_sent = false;
            if (impl.aborted) return;
            impl.send_cancel(fb_cancel_disable);
            impl.send_cancel(fb_cancel_enable);
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

    // cancelOperation without throwing; returns whether the client accepted it.
    bool send_cancel(int option) const {
        IStatus* s = master->getStatus();
        CheckStatusWrapper st(s);
        attachment->cancelOperation(&st, option);
        bool ok = !(st.getState() & IStatus::STATE_ERRORS);
        s->dispose();
        return ok;
    }

    void cancel() const {
        std::lock_guard lock(cancel_mutex);
        // There is nothing to cancel when no statement runs, there is no attachment, or the watch
        // has already closed it.
        if (!running || !attachment || aborted) return;
        // cancel_sent is set only when the client accepted the raise, so the statement's end
        // withdraws only a cancel that was actually sent.
        if (send_cancel(fb_cancel_raise)) cancel_sent = true;
        // Through a server, the cancel is a message the server must read: a frozen server never
        // does, so the watch closes the connection if the statement has not ended after a while.
        if (!remote || watched == statement) return;
        // Reached only for a remote statement not yet watched; a repeated cancel of the same
        // statement returns above without moving give_up later.
        watched = statement;
        give_up = std::chrono::steady_clock::now() + kCancelGrace;
        // The watch thread starts at the first remote cancel and then lives until the Impl is
        // destroyed.
        if (!watch.joinable()) watch = std::jthread([this](std::stop_token stop) { watch_cancel(stop); });
        cancel_changed.notify_all();
    }

    void watch_cancel(std::stop_token stop) const {
        std::unique_lock lock(cancel_mutex);
        while (!stop.stop_requested()) {
            if (watched == 0) {
                // Sleeps until a cancel names a statement or a stop is requested.
                cancel_changed.wait(lock, stop, [&] { return watched != 0; });
                continue;
            }
            const std::uint64_t target = watched;
            // ended is true when the statement finished or another one started before give_up. It
            // is false when the deadline passed with the statement still running.
            bool ended = cancel_changed.wait_until(lock, stop, give_up,
                                                   [&] { return !running || statement != target; });
            if (stop.stop_requested()) return;
            watched = 0;
            if (ended) continue;
            // aborted is set before fb_cancel_abort while the lock is held, so guard() turns the
            // killed statement's error into the frozen-server Cancelled.
            aborted = true;
            send_cancel(fb_cancel_abort);
        }
    }

    void load(const Settings& s) {
        settings = s;
        // Only a name with a server part counts as remote, and only remote connections get the
        // watch and keep the server's own cache size.
        remote = !split_target(s.database).server.empty();
        platform::use_utf8_file_names();
        std::string name = trimmed(s.client_library);
        // A blank DLL setting falls back to the platform's default client name.
        if (name.empty()) name = platform::default_fbclient_name();
        library = platform::Library(name);
        auto get = reinterpret_cast<GetMaster>(library.symbol("fb_get_master_interface"));
        // A library that loads but lacks fb_get_master_interface gets the same missing-library
        // message.
        if (!get) throw ClientLibraryMissing(kMissingLibrary);
        library.keep(); // a client library is never unloaded while its threads may run
        master = get();
        util = master->getUtilInterface();
        provider = master->getDispatcher();
    }

    std::vector<unsigned char> dpb(bool creating) const {
        Status st(master);
        return guard([&] {
            IXpbBuilder* b = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
            std::string user = settings.user, password = settings.password;
            // Environment variables fill only fields left empty. connection_settings always fills
            // both, so they matter only for Settings built without them.
            if (const char* u = std::getenv("ISC_USER"); u && settings.user.empty()) user = u;
            if (const char* p = std::getenv("ISC_PASSWORD"); p && settings.password.empty()) password = p;
            b->insertString(&st, isc_dpb_user_name, user.c_str());
            b->insertString(&st, isc_dpb_password, password.c_str());
            // WIN1252 is the connection character set, which is why bind, query and run_script
            // convert texts to and from it.
            b->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
            b->insertInt(&st, isc_dpb_sql_dialect, 3);
            // The file name is UTF-8 on every platform; without this the client reads it in the
            // system's code page and refuses accented folders.
            b->insertTag(&st, isc_dpb_utf8_filename);
            if (settings.connect_timeout > 0)
                b->insertInt(&st, isc_dpb_connect_timeout, settings.connect_timeout);
            // A database opened in this process gets a page cache of 16384 pages instead of the
            // engine's default 2048: a run reads the year's commitments, liquidations and payments
            // over and over, and with the small cache most of those pages are read again from the
            // file. A cache size written in the database's header still wins. A server's cache is
            // its administrator's.
            if (!remote) b->insertString(&st, isc_dpb_config, "DefaultDbCachePages=16384");
            // Creating a database sets 8192-byte pages, WIN1252 as its default character set, and
            // forced writes off.
            if (creating) {
                b->insertInt(&st, isc_dpb_page_size, 8192);
                b->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
                b->insertInt(&st, isc_dpb_force_write, 0);
            }
            // The buffer is copied out before dispose() frees the builder that owns it.
            std::vector<unsigned char> out(b->getBuffer(&st), b->getBuffer(&st) + b->getBufferLength(&st));
            b->dispose();
            return out;
        });
    }

    ITransaction* begin() const {
        // Read committed with record versions and wait: a statement reads the latest committed
        // rows without blocking on uncommitted versions, and it waits on update conflicts.
        static constexpr unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                                isc_tpb_rec_version, isc_tpb_wait};
        Status st(master);
        return guard([&] { return attachment->startTransaction(&st, sizeof tpb, tpb); });
    }

    // A transaction that rolls back unless committed.
    struct Transaction {
        const Impl& impl;
        ITransaction* tra;
        // begin() runs in the initializer, so a failed start throws before the object exists and
        // the destructor never meets a null transaction.
        explicit Transaction(const Impl& i) : impl(i), tra(i.begin()) {}
        void commit() {
            Status st(impl.master);
            impl.guard([&] { tra->commit(&st); });
            // Cleared only after a successful commit; if commit throws, the destructor rolls back.
            tra = nullptr;
        }
        ~Transaction() {
            if (!tra) return;
            IStatus* s = impl.master->getStatus();
            CheckStatusWrapper st(s);
            tra->rollback(&st);
            // release() is called only when rollback fails; a successful rollback already frees
            // the interface.
            if (st.getState() & IStatus::STATE_ERRORS) tra->release();
            s->dispose();
        }
    };

    // An input message built from bound values.
    struct Input {
        // Owns the parameter metadata. buffer stays empty when there are no parameters, and
        // callers then pass a null message.
        IMessageMetadata* meta = nullptr;
        std::vector<unsigned char> buffer;
        ~Input() {
            if (meta) meta->release();
        }
    };

    void bind(Input& in, const Params& params) const {
        if (params.empty()) return;
        Status st(master);
        guard([&] {
            IMetadataBuilder* b = master->getMetadataBuilder(&st, static_cast<unsigned>(params.size()));
            std::vector<std::string> texts(params.size());
            for (unsigned i = 0; i < params.size(); ++i) {
                const Param& p = params[i];
                if (auto s = std::get_if<std::string>(&p)) {
                    // Texts are converted to WIN1252 first, so the declared length is the
                    // converted byte count.
                    texts[i] = to_win1252(*s);
                    // The +1 makes the parameter nullable, which the null indicator written below
                    // needs.
                    b->setType(&st, i, SQL_VARYING + 1);
                    b->setCharSet(&st, i, kCharsetWin1252);
                    // The declared length is at least 1; an empty text still writes a length
                    // prefix of 0.
                    b->setLength(&st, i, static_cast<unsigned>(std::max<std::size_t>(texts[i].size(), 1)));
                } else if (std::holds_alternative<std::int64_t>(p)) {
                    b->setType(&st, i, SQL_INT64 + 1);
                    b->setLength(&st, i, 8);
                    b->setScale(&st, i, 0);
                } else if (auto d = std::get_if<Decimal>(&p)) {
                    // A Decimal whose unscaled value fits 64 bits goes as a scaled INT64, so
                    // 123.45 binds as 12345 with scale -2. A larger one goes as text with a dot.
                    if (d->scale() <= 18 && d->raw() <= INT64_MAX && d->raw() >= INT64_MIN) {
                        b->setType(&st, i, SQL_INT64 + 1);
                        b->setLength(&st, i, 8);
                        b->setScale(&st, i, -d->scale());
                    } else {
                        texts[i] = d->fixed(d->scale(), '.');
                        b->setType(&st, i, SQL_VARYING + 1);
                        b->setCharSet(&st, i, kCharsetWin1252);
                        b->setLength(&st, i, static_cast<unsigned>(texts[i].size()));
                    }
                } else if (std::holds_alternative<Date>(p)) {
                    b->setType(&st, i, SQL_TYPE_DATE + 1);
                    b->setLength(&st, i, sizeof(ISC_DATE));
                } else {
                    b->setType(&st, i, SQL_VARYING + 1);
                    b->setCharSet(&st, i, kCharsetWin1252);
                    b->setLength(&st, i, 1);
                }
            }
            in.meta = b->getMetadata(&st);
            b->release();
            // The message is zero-filled, and each value is then written at the offset the
            // metadata gives.
            in.buffer.assign(in.meta->getMessageLength(&st), 0);
            unsigned char* buf = in.buffer.data();
            for (unsigned i = 0; i < params.size(); ++i) {
                const Param& p = params[i];
                unsigned off = in.meta->getOffset(&st, i);
                auto* null = reinterpret_cast<short*>(buf + in.meta->getNullOffset(&st, i));
                *null = 0;
                // The checks run in order: NULL first, then any parameter declared as text, a
                // Decimal sent as text included, then the native types.
                if (std::holds_alternative<std::monostate>(p)) {
                    *null = -1;
                } else if ((in.meta->getType(&st, i) & ~1u) == SQL_VARYING) {
                    // A VARYING value is a 2-byte length followed by its bytes.
                    auto len = static_cast<unsigned short>(texts[i].size());
                    std::memcpy(buf + off, &len, 2);
                    std::memcpy(buf + off + 2, texts[i].data(), len);
                } else if (auto n = std::get_if<std::int64_t>(&p)) {
                    std::memcpy(buf + off, n, 8);
                } else if (auto d = std::get_if<Decimal>(&p)) {
                    auto v = static_cast<std::int64_t>(d->raw());
                    std::memcpy(buf + off, &v, 8);
                } else if (auto dt = std::get_if<Date>(&p)) {
                    ISC_DATE v = util->encodeDate(dt->year, dt->month, dt->day);
                    std::memcpy(buf + off, &v, sizeof v);
                }
            }
        });
    }

    std::string read_blob(ITransaction* tra, const ISC_QUAD& id) const {
        Status st(master);
        std::string bytes;
        IBlob* blob = attachment->openBlob(&st, tra, const_cast<ISC_QUAD*>(&id), 0, nullptr);
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            // Reads until the blob is exhausted. RESULT_SEGMENT means a segment longer than the
            // buffer was cut, and its rest comes on the next call.
            int r = blob->getSegment(&st, sizeof buf, buf, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                bytes.append(buf, got);
            else
                break;
        }
        blob->close(&st);
        return bytes;
    }

    ResultSet query(std::string_view sql, const Params& params) const {
        Status st(master);
        return guard([&] {
            // The query runs in its own transaction, committed only after every row is fetched,
            // because blob texts are read during fetch through that transaction.
            Transaction tx(*this);
            Input in;
            bind(in, params);
            std::string text = to_win1252(sql);
            IStatement* stmt = attachment->prepare(&st, tx.tra, static_cast<unsigned>(text.size()),
                                                   text.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            ResultSet rs;
            try {
                fetch(st, tx.tra, stmt, in, rs);
            } catch (...) {
                // On failure the statement is released without free(), and the Transaction rolls
                // back as the exception unwinds.
                stmt->release();
                throw;
            }
            stmt->free(&st);
            tx.commit();
            return rs;
        });
    }

    // Columns are recorded from the output metadata even when no row comes back, so find() works
    // on an empty result.
    void fetch(Status& st, ITransaction* tra, IStatement* stmt, Input& in, ResultSet& rs) const {
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        unsigned count = meta->getCount(&st);
        struct Slot {
            unsigned type, offset, null_offset, length;
            int scale, subtype;
        };
        std::vector<Slot> slots(count);
        for (unsigned i = 0; i < count; ++i) {
            Slot& s = slots[i];
            // The nullable bit is cleared so the switches compare the bare type.
            s.type = meta->getType(&st, i) & ~1u;
            s.offset = meta->getOffset(&st, i);
            s.null_offset = meta->getNullOffset(&st, i);
            s.length = meta->getLength(&st, i);
            s.scale = meta->getScale(&st, i);
            s.subtype = meta->getSubType(&st, i);
            ResultSet::Column c;
            c.name = from_win1252(meta->getAlias(&st, i));
            switch (s.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // A negative scale makes an integer column a Decimal: NUMERIC(15,2) arrives as
                // SQL_INT64 with scale -2 and reads as a Decimal of scale 2.
                c.kind = s.scale < 0 ? Kind::Decimal : Kind::Integer;
                c.scale = -s.scale;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.kind = Kind::Double;
                break;
            case SQL_TEXT:
            case SQL_VARYING:
            // Blobs of every subtype are read whole into the text pool.
            case SQL_BLOB:
                c.kind = Kind::Text;
                break;
            case SQL_TYPE_DATE:
                c.kind = Kind::Date;
                break;
            case SQL_TYPE_TIME:
                c.kind = Kind::Time;
                break;
            case SQL_TIMESTAMP:
                c.kind = Kind::Timestamp;
                break;
            case SQL_BOOLEAN:
                c.kind = Kind::Boolean;
                break;
            default:
                c.kind = Kind::Other;
            }
            rs.columns_.push_back(std::move(c));
        }
        // One buffer serves every row; each value is copied out before the next fetchNext
        // overwrites it.
        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        IResultSet* cursor = nullptr;
        try {
            cursor =
                stmt->openCursor(&st, tra, in.meta, in.buffer.empty() ? nullptr : in.buffer.data(), meta, 0);
            unsigned char* b = buffer.data();
            while (cursor->fetchNext(&st, b) == IStatus::RESULT_OK) {
                for (unsigned i = 0; i < count; ++i) {
                    const Slot& s = slots[i];
                    ResultSet::Cell cell;
                    // A nonzero indicator means NULL, and the value bytes are then left unread.
                    cell.null = *reinterpret_cast<const short*>(b + s.null_offset) != 0;
                    if (!cell.null) {
                        const unsigned char* p = b + s.offset;
                        switch (s.type) {
                        case SQL_SHORT:
                            cell.number = *reinterpret_cast<const std::int16_t*>(p);
                            break;
                        case SQL_LONG:
                            cell.number = *reinterpret_cast<const std::int32_t*>(p);
                            break;
                        case SQL_INT64:
                            std::memcpy(&cell.number, p, 8);
                            break;
                        case SQL_FLOAT:
                            cell.number = static_cast<std::int64_t>(rs.doubles_.size());
                            // FLOAT values are widened to double in doubles_.
                            rs.doubles_.push_back(*reinterpret_cast<const float*>(p));
                            break;
                        case SQL_DOUBLE:
                        case SQL_D_FLOAT: {
                            double d;
                            std::memcpy(&d, p, 8);
                            cell.number = static_cast<std::int64_t>(rs.doubles_.size());
                            rs.doubles_.push_back(d);
                            break;
                        }
                        case SQL_TEXT:
                            // CHAR values are stored at their full declared length, padding
                            // included.
                            store_text(rs, cell,
                                       std::string_view(reinterpret_cast<const char*>(p), s.length));
                            break;
                        case SQL_VARYING: {
                            unsigned short len;
                            std::memcpy(&len, p, 2);
                            store_text(rs, cell, std::string_view(reinterpret_cast<const char*>(p + 2), len));
                            break;
                        }
                        case SQL_BLOB: {
                            ISC_QUAD id;
                            std::memcpy(&id, p, sizeof id);
                            store_text(rs, cell, read_blob(tra, id));
                            break;
                        }
                        case SQL_TYPE_DATE: {
                            unsigned y, m, d;
                            util->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &m, &d);
                            cell.number = pack_date(y, m, d);
                            break;
                        }
                        case SQL_TYPE_TIME:
                            cell.number = *reinterpret_cast<const ISC_TIME*>(p);
                            break;
                        case SQL_TIMESTAMP: {
                            ISC_TIMESTAMP ts;
                            std::memcpy(&ts, p, sizeof ts);
                            unsigned y, m, d;
                            util->decodeDate(ts.timestamp_date, &y, &m, &d);
                            cell.number = pack_date(y, m, d);
                            // The time of day goes into length as ISC_TIME fractions, which
                            // append_text prints after the date.
                            cell.length = ts.timestamp_time;
                            break;
                        }
                        case SQL_BOOLEAN:
                            cell.number = *p != 0;
                            break;
                        default:
                            // Types without a case are stored as NULL.
                            cell.null = true;
                        }
                    }
                    rs.cells_.push_back(cell);
                }
                // rows_ counts fetched rows; cells_ has grown by one cell per column for each of
                // them.
                ++rs.rows_;
            }
            cursor->close(&st);
        } catch (...) {
            if (cursor) cursor->release();
            meta->release();
            throw;
        }
        meta->release();
    }

    // The pool holds converted text, so length is the byte count after conversion, not the WIN1252
    // length.
    static void store_text(ResultSet& rs, ResultSet::Cell& cell, std::string_view win1252) {
        cell.number = static_cast<std::int64_t>(rs.pool_.size());
        append_from_win1252(rs.pool_, win1252);
        cell.length = static_cast<std::uint32_t>(rs.pool_.size() - cell.number);
    }

    std::size_t run(ITransaction* tra, IStatement* stmt, const Params& params) const {
        Status st(master);
        Input in;
        bind(in, params);
        // No output message is given: run is for statements without a result set.
        stmt->execute(&st, tra, in.meta, in.buffer.empty() ? nullptr : in.buffer.data(), nullptr, nullptr);
        // Returns the number of rows the statement affected.
        return static_cast<std::size_t>(stmt->getAffectedRecords(&st));
    }

    IStatement* prepare(ITransaction* tra, std::string_view sql) const {
        Status st(master);
        std::string text = to_win1252(sql);
        // Prepared with no flags, unlike query, which prefetches metadata.
        return attachment->prepare(&st, tra, static_cast<unsigned>(text.size()), text.c_str(), 3, 0);
    }

    struct StatementHandle {
        const Impl& impl;
        IStatement* stmt;
        // release() is called only when free() fails, as for attachments and transactions.
        ~StatementHandle() {
            IStatus* s = impl.master->getStatus();
            CheckStatusWrapper st(s);
            stmt->free(&st);
            if (st.getState() & IStatus::STATE_ERRORS) stmt->release();
            s->dispose();
        }
    };
};

// Moves and destruction are defaulted here, where Impl is a complete type.
Connection::Connection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

// load() runs before attach, so a missing client library is reported before any connect attempt.
Connection Connection::open(const Settings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->load(settings);
    impl->attach(false);
    return Connection(std::move(impl));
}

Connection Connection::create(const Settings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->load(settings);
    impl->attach(true);
    return Connection(std::move(impl));
}

void Connection::cancel_operation() const {
    // May be called from another thread while a statement runs on this connection.
    impl_->cancel();
}

const Settings& Connection::settings() const {
    return impl_->settings;
}

ResultSet Connection::query(std::string_view sql, const Params& params) const {
    // The observer sees the query before it runs, even when the query then fails.
    if (impl_->query_observer) impl_->query_observer(sql, params);
    Impl::Running running(*impl_);
    return impl_->query(sql, params);
}

void Connection::set_query_observer(QueryObserver observer) const {
    // The observer is stored in Impl, which lets a const Connection set it.
    impl_->query_observer = std::move(observer);
}

std::size_t Connection::execute(std::string_view sql, const Params& params) const {
    Impl::Running running(*impl_);
    // Running lives outside guard, so the statement is marked, and any reattach done, before the
    // transaction starts; the cancel is withdrawn after the commit.
    return impl_->guard([&] {
        Impl::Transaction tx(*impl_);
        std::size_t n;
        {
            Impl::StatementHandle h{*impl_, impl_->prepare(tx.tra, sql)};
            n = impl_->run(tx.tra, h.stmt, params);
        }
        tx.commit();
        return n;
    });
}

void Connection::apply(const std::vector<Statement>& log) const {
    Impl::Running running(*impl_);
    impl_->guard([&] {
        Impl::Transaction tx(*impl_);
        // Consecutive statements with the same text share one prepared statement.
        std::unique_ptr<Impl::StatementHandle> h;
        // prepared points into log, so it stays valid for the whole loop.
        const std::string* prepared = nullptr;
        for (std::size_t i = 0; i < log.size(); ++i) {
            const auto& s = log[i];
            try {
                // Example: three inserts with the same text and then an update prepare twice. The
                // same insert text later is prepared again, because only the previous statement is
                // kept.
                if (!h || s.sql != *prepared) {
                    h.reset();
                    h = std::make_unique<Impl::StatementHandle>(*impl_, impl_->prepare(tx.tra, s.sql));
                    prepared = &s.sql;
                }
                impl_->run(tx.tra, h->stmt, s.params);
            } catch (const FbException& e) {
                // Each failure carries the index in log of the statement that failed; nothing is
                // committed, because the transaction rolls back as the error unwinds.
                throw ApplyError(impl_->message(e), i);
            } catch (const ApplyError&) {
                // Rethrown as it is, ahead of the general Error handler, so an ApplyError is not
                // wrapped a second time.
                throw;
            } catch (const Error& e) {
                throw ApplyError(e.what(), i);
            }
        }
        // The last prepared statement is freed before the commit.
        h.reset();
        tx.commit();
    });
}

void Connection::insert_many(std::string_view sql, const std::vector<Params>& rows) const {
    Impl::Running running(*impl_);
    impl_->guard([&] {
        Impl::Transaction tx(*impl_);
        {
            // All rows share one prepared statement and one transaction, so one failing row rolls
            // back every row.
            Impl::StatementHandle h{*impl_, impl_->prepare(tx.tra, sql)};
            for (const auto& r : rows)
                impl_->run(tx.tra, h.stmt, r);
        }
        tx.commit();
    });
}

namespace {

// Splits a script into statements: the terminator (";" or the one set by SET TERM) ends one, outside
// quotes and comments.
std::vector<std::string> split_script(std::string_view s) {
    std::vector<std::string> out;
    std::string term = ";";
    std::string cur;
    // Trims spaces, tabs and line breaks; an all-blank piece is dropped, so ";;" yields no empty
    // statement.
    auto flush = [&] {
        auto b = cur.find_first_not_of(" \t\r\n");
        if (b != std::string::npos) out.push_back(cur.substr(b, cur.find_last_not_of(" \t\r\n") - b + 1));
        cur.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        bool at_start = cur.find_first_not_of(" \t\r\n") == std::string::npos;
        // SET TERM is recognised, case-blind, only at the start of a statement. Example with
        // terminator ";": "SET TERM ^ ;" takes "^" as the new terminator and skips past the old
        // ";". From then on "^" ends statements, and the SET TERM itself is never output.
        if (at_start && i + 8 <= s.size() && upper_ascii(s.substr(i, 8)) == "SET TERM") {
            // SET TERM <new> <old>
            std::size_t p = s.find_first_not_of(" \t", i + 8);
            std::size_t q = s.find_first_of(" \t\r\n", p);
            std::string next(s.substr(p, q - p));
            std::size_t e = s.find(term, q);
            i = e == std::string_view::npos ? s.size() : e + term.size();
            term = next;
            cur.clear();
            continue;
        }
        char c = s[i];
        // A line comment is dropped up to its newline, which is kept and copied on the next pass.
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            auto e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? s.size() : e + 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            // A doubled quote inside a literal, as in 'it''s', does not end it; an unterminated
            // literal runs to the end of the script.
            auto e = s.find(c, i + 1);
            while (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == c)
                e = s.find(c, e + 2);
            std::size_t end = e == std::string_view::npos ? s.size() : e + 1;
            cur.append(s.substr(i, end - i));
            i = end;
            continue;
        }
        // The terminator is matched only here, after comments and literals, so a ";" inside quotes
        // or a comment never splits a statement.
        if (s.compare(i, term.size(), term) == 0) {
            flush();
            i += term.size();
            continue;
        }
        cur.push_back(c);
        ++i;
    }
    flush();
    return out;
}

bool is_ddl(std::string_view stmt) {
    // Only the first 16 characters are uppercased, which is enough for the longest keyword.
    std::string up = upper_ascii(stmt.substr(0, 16));
    for (const char* k : {"CREATE", "ALTER", "DROP", "RECREATE", "DECLARE", "COMMENT", "GRANT"})
        if (up.rfind(k, 0) == 0) return true;
    return false;
}

} // namespace

void Connection::run_script(std::string_view script) const {
    auto statements = split_script(script);
    Impl::Running running(*impl_);
    impl_->guard([&] {
        // The transaction is held by pointer so it can be replaced after each commit.
        auto tx = std::make_unique<Impl::Transaction>(*impl_);
        for (const auto& s : statements) {
            // A bare COMMIT commits the work so far and starts a new transaction instead of being
            // sent to the server.
            if (upper_ascii(s) == "COMMIT") {
                tx->commit();
                tx = std::make_unique<Impl::Transaction>(*impl_);
                continue;
            }
            Impl::Status st(impl_->master);
            std::string text = to_win1252(s);
            try {
                // Statements run directly, without prepare or parameters, in dialect 3.
                impl_->attachment->execute(&st, tx->tra, static_cast<unsigned>(text.size()), text.c_str(), 3,
                                           nullptr, nullptr, nullptr, nullptr);
            } catch (const FbException& e) {
                // Caught here, before guard sees it, so the error can carry the statement; a
                // cancel keeps its own type.
                if (has_error(e.getStatus(), isc_cancelled))
                    throw Cancelled(impl_->message(e), isc_cancelled);
                // The client's text is followed by the first 300 characters of the failing
                // statement, which shows which one broke.
                throw Error(impl_->message(e) + "\n" + s.substr(0, 300), first_error(e.getStatus()));
            }
            // DDL is committed at once, so later statements in the script can use the objects it
            // created.
            if (is_ddl(s)) {
                tx->commit();
                tx = std::make_unique<Impl::Transaction>(*impl_);
            }
        }
        tx->commit();
    });
}

} // namespace korval::db
