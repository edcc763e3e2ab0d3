#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

/// One stored value: text, a 32-bit integer or a float.
using KeyValue = std::variant<std::string, std::int32_t, float>;

/// The player's persistent settings and profile, by key. Each key holds one value of one
/// type; a getter of another type reads its own default. Keys are compared byte for byte,
/// case included, and may hold any bytes, as may text values. Changes are durable only
/// once `Commit` returned true.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    /// The text under `key`; "" when the key is missing or holds a number.
    virtual std::string GetString(std::string_view key) const = 0;
    /// The integer under `key`; 0 when the key is missing or holds text or a float.
    virtual std::int32_t GetInt(std::string_view key) const = 0;
    /// The float under `key`; 0 when the key is missing or holds text or an integer.
    virtual float GetFloat(std::string_view key) const = 0;

    /// Stores `value` under `key`, replacing whatever the key held, of any type.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;

    /// The value under `key` with its type; nullopt when the key is missing.
    virtual std::optional<KeyValue> Find(std::string_view key) const = 0;
    /// True when `key` holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    /// Keeps the stored values as found where a person can look at them, after a reader
    /// found one of the wrong type or out of range (`why` names it). The values themselves
    /// are not changed.
    virtual void KeepAside(std::string_view why) const = 0;

    /// Makes every change so far durable. False when that failed; the values in memory are
    /// kept either way, so a later Commit can try again.
    virtual bool Commit() = 0;
};

/// A store that lives in memory only, for tests. Commit always succeeds and is counted.
class MemoryKeyValueStore : public KeyValueStore {
  public:
    using Entries = std::map<std::string, KeyValue, std::less<>>;

    std::string GetString(std::string_view key) const override;
    std::int32_t GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    std::optional<KeyValue> Find(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    /// Only counted: there is no file to keep.
    void KeepAside(std::string_view why) const override;
    bool Commit() override;

    /// How many times Commit was called.
    int commitCount() const { return commitCount_; }
    /// How many times KeepAside was called.
    int keptAsideCount() const { return keptAside_; }
    /// Every value, in byte order of the keys.
    const Entries& entries() const { return entries_; }

  private:
    template <class T>
    T Get(std::string_view key) const;
    void Set(std::string_view key, KeyValue value);

    Entries entries_;
    int commitCount_ = 0;
    mutable int keptAside_ = 0;
};

struct FileKeyValueStoreOptions {
    /// Test seam, called during Commit once the new contents are durable in the temporary
    /// file and before it replaces the old one. Returning false stops Commit right there, as
    /// a crash would: the temporary file stays behind and Commit returns false.
    std::function<bool()> beforeRename;
    /// Called after each Commit that succeeded: the browser build copies its data folder back
    /// to the page's lasting storage then.
    std::function<void()> afterCommit = {};
};

/// A store kept in one text file, read whole at construction and written whole by Commit.
///
/// Commit writes `<file>.tmp`, flushes it to the disk, then renames it over `<file>`, so an
/// interrupted save leaves the previous contents in place; a leftover `.tmp` is never read.
/// A damaged or hand-edited file never stops the game: the readable entries are kept, the
/// rest is dropped, the file as found is copied to `<file>.corrupt-N` (the first free N),
/// and one warning names the file and its first fault. A missing file is a first run and
/// reads as empty without a word; a file that cannot be read at all reads as empty with
/// the same warning.
///
/// The file is plain text, one entry a line (see key_value_store.cpp for the grammar):
///
///     match3-key-value 1
///     float	music.volume	0.75
///     int	level.reached	12
///     text	player.name	Zo\xc3\xab\tthe \\ brave
class FileKeyValueStore : public KeyValueStore {
  public:
    explicit FileKeyValueStore(std::filesystem::path file, FileKeyValueStoreOptions options = {});
    FileKeyValueStore(const FileKeyValueStore&) = delete;
    FileKeyValueStore& operator=(const FileKeyValueStore&) = delete;

    std::string GetString(std::string_view key) const override { return values_.GetString(key); }
    std::int32_t GetInt(std::string_view key) const override { return values_.GetInt(key); }
    float GetFloat(std::string_view key) const override { return values_.GetFloat(key); }
    void SetString(std::string_view key, std::string_view value) override {
        values_.SetString(key, value);
    }
    void SetInt(std::string_view key, std::int32_t value) override { values_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { values_.SetFloat(key, value); }
    std::optional<KeyValue> Find(std::string_view key) const override { return values_.Find(key); }
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    void DeleteKey(std::string_view key) override { values_.DeleteKey(key); }
    void DeleteAll() override { values_.DeleteAll(); }

    /// Copies the file as found to `<file>.corrupt-N`, once per store, with a warning naming
    /// the copy and `why`.
    void KeepAside(std::string_view why) const override;

    /// Creates the parent folder when missing. Logs an error naming the file on failure.
    bool Commit() override;

    const std::filesystem::path& file() const { return file_; }

  private:
    void Load();

    std::filesystem::path file_;
    FileKeyValueStoreOptions options_;
    MemoryKeyValueStore values_;
    // A damaged file is copied once: Load may have kept it already.
    mutable bool keptAside_ = false;
};

}  // namespace host
