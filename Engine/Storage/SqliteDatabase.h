#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// A failed SQLite call: the extended result code and SQLite's message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);

    int code() const { return code_; }
    // The file is not a database or its pages are damaged: setting it aside is the only way forward.
    bool IsCorruption() const;

private:
    int code_;
};

// One prepared statement. Values always enter through Bind*, never through the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);

    void BindInt(int index, std::int64_t value);
    void BindText(int index, std::string_view value);
    // Advances to the next row: true when a row is ready, false when the statement is done.
    bool Step();
    // Runs the statement to completion and makes it ready for the next use.
    void Run();
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3* database_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// An open connection. Throws SqliteError from every call that fails.
class SqliteDatabase {
public:
    // Opens the file for reading and writing, creating it when absent.
    static SqliteDatabase Open(const std::filesystem::path& path);

    // Runs constant SQL (pragmas, schema); never pass outside input here.
    void Execute(const char* sql);
    // Runs a constant statement and returns the first column of its first row ("" when no row).
    std::string QueryText(const char* sql);
    SqliteStatement Prepare(std::string_view sql);
    // Runs SQLite's quick integrity check; damaged pages throw a corruption SqliteError.
    void QuickCheck();

    void SetBusyTimeout(int milliseconds);
    // Closing leaves a write-ahead log as it is instead of folding it into the file, which costs two
    // disk flushes and an unlink on the way out; the next open, or the next automatic checkpoint, reads
    // it back. For files whose last commits may be lost to a power cut (synchronous=NORMAL) anyway.
    void KeepWriteAheadLogAtClose();
    bool IsReadOnly() const;
    bool InTransaction() const;
    sqlite3* handle() const { return database_.get(); }

private:
    struct Closer {
        void operator()(sqlite3* database) const;
    };

    explicit SqliteDatabase(sqlite3* database) : database_(database) {}

    std::unique_ptr<sqlite3, Closer> database_;
};

} // namespace Engine
