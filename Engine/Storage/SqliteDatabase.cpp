/*
 * Wraps SQLite's C handles in owning objects and turns failed result codes into SqliteError. A
 * connection comes from Open, which sets up the library first; statements are then prepared on it,
 * bound, stepped and reset. A statement keeps a plain pointer to its connection for error
 * messages, so it must not be used once the connection object is gone. Text read from a column
 * belongs to the current row and has to be copied before the next Step or Reset.
 */
#include "Engine/Storage/SqliteDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace Engine {
namespace {

// The message is the connection's latest one, so no other call on that connection may come between
// the failure and this. Without a connection only the generic text for the code is available.
[[noreturn]] void ThrowError(sqlite3* database, int code, std::string_view what) {
    const char* detail = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    throw SqliteError(code, fmt::format("{}: {} ({})", what, detail, sqlite3_errstr(code)));
}

void Check(sqlite3* database, int code, std::string_view what) {
    if (code != SQLITE_OK) {
        ThrowError(database, code, what);
    }
}

// Before the library's first use: each connection's page cache takes its pages one by one as it
// reads them instead of a block of twenty at its first transaction: our stores are a few pages each,
// so most of that block was slack kept for the whole run. sqlite3_config fails harmlessly once the
// library is running (something else in the process used it first), which then keeps its defaults.
void ConfigureLibraryOnce() {
    // A static's initializer runs once even when several threads arrive together. The
    // configuration has to come before sqlite3_initialize, after which it would be refused.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    static_cast<void>(configured);
}

} // namespace

SqliteError::SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

bool SqliteError::IsCorruption() const {
    // An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : database_(database) {
    sqlite3_stmt* statement = nullptr;
    // The persistent flag tells SQLite the statement will be kept and reused. The null last
    // argument drops the tail, so only the first statement in the text is compiled.
    const int code = sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    statement_.reset(statement);
    Check(database, code, "prepare");
}

// Parameter indexes start at 1. A statement that has been stepped must be reset before it is bound
// again, or the bind fails.
void SqliteStatement::BindInt(int index, std::int64_t value) {
    Check(database_, sqlite3_bind_int64(statement_.get(), index, value), "bind");
}

void SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text now, so the view may end right after the call.
    Check(database_,
          sqlite3_bind_text64(statement_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind");
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // Resetting first leaves the statement usable after the throw. It repeats the step's error on
    // the connection, so the message is still there for ThrowError.
    sqlite3_reset(statement_.get());
    ThrowError(database_, code, sqlite3_sql(statement_.get()));
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    Reset();
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_.get());
    // A reset alone keeps the bound values; without this, a parameter left unbound in the next use
    // would silently repeat the old one.
    sqlite3_clear_bindings(statement_.get());
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_.get(), column);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::string_view SqliteStatement::ColumnText(int column) const {
    // Fetching the text may convert the value to UTF-8, so the size is asked afterwards. NULL and
    // empty text both give an empty view; ColumnType tells them apart.
    const unsigned char* text = sqlite3_column_text(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)};
}

void SqliteDatabase::Closer::operator()(sqlite3* database) const {
    // With statements still open, this form delays the real close until the last of them is
    // finalized.
    sqlite3_close_v2(database);
}

SqliteDatabase SqliteDatabase::Open(const std::filesystem::path& path) {
    ConfigureLibraryOnce();
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a connection even when opening fails. Owning it before the check
    // gets it closed during the throw, after its message has been read.
    SqliteDatabase database(raw);
    if (code != SQLITE_OK) {
        ThrowError(raw, code, fmt::format("open {}", path.string()));
    }
    sqlite3_extended_result_codes(raw, 1);
    return database;
}

void SqliteDatabase::Execute(const char* sql) {
    Check(handle(), sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr), sql);
}

std::string SqliteDatabase::QueryText(const char* sql) {
    SqliteStatement statement(handle(), sql);
    // The text is copied while the row is current, because the reset below ends the view's life.
    std::string result = statement.Step() ? std::string(statement.ColumnText(0)) : std::string();
    statement.Reset();
    return result;
}

void SqliteDatabase::QuickCheck() {
    const std::string check = QueryText("PRAGMA quick_check");
    // A sound database answers with the single row "ok"; otherwise the first row describes a
    // problem, and only that one is reported.
    if (check != "ok") {
        throw SqliteError(SQLITE_CORRUPT, "integrity check failed: " + check);
    }
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    return SqliteStatement(handle(), sql);
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    Check(handle(), sqlite3_busy_timeout(handle(), milliseconds), "busy timeout");
}

void SqliteDatabase::KeepWriteAheadLogAtClose() {
    Check(handle(), sqlite3_db_config(handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr),
          "keep the write-ahead log at close");
}

bool SqliteDatabase::IsReadOnly() const {
    // SQLite falls back to read-only when the file is write-protected, so a successful Open does
    // not promise that writes work.
    return sqlite3_db_readonly(handle(), "main") == 1;
}

bool SqliteDatabase::InTransaction() const {
    return sqlite3_get_autocommit(handle()) == 0;
}

} // namespace Engine
