#include "host/key_value_store.hpp"

#include "host/log.hpp"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

// The file grammar, one entry a line, every line ended by '\n':
//
//   file   = header { line }
//   header = "match3-key-value 1"
//   line   = "" | "#" anything | type TAB key TAB value
//   type   = "text" | "int" | "float"
//
// Keys and text values escape '\\' as "\\\\", tab as "\\t", newline as "\\n", carriage return
// as "\\r" and every other byte outside printable ASCII as "\\xHH", so the file we write is
// ASCII and survives any editor. Integers are decimal; floats are the shortest decimal that
// reads back to the same bits (to_chars), so both round-trip exactly. Entries are written in
// key order so two saves of the same values are the same bytes and diff well.
//
// Reading is lenient where a hand edit is harmless (blank and '#' lines, raw UTF-8 bytes, a
// trailing '\r' from a Windows editor, a later duplicate key wins) and strict where the value
// could be silently wrong: a last line without its '\n' is taken as a file cut short and
// dropped rather than read as a shorter number.

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "match3-key-value 1";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kCorruptSuffix = ".corrupt-";
constexpr int kMaxCorruptCopies = 1000;

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte > 0x7e) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xf];
                } else {
                    out += ch;
                }
        }
    }
}

// For log lines: junk from a damaged file must not put control bytes into the log.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxShown = 24;
    std::string out;
    AppendEscaped(out, text.substr(0, kMaxShown));
    if (text.size() > kMaxShown) out += "...";
    return out;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

/// Decodes one escaped field into `out`; returns what is wrong, or "" when it is readable.
std::string Unescape(std::string_view field, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char ch = field[i];
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f) {
            return "unescaped control byte '" + Printable(field.substr(i, 1)) + "'";
        }
        if (ch != '\\') {
            out += ch;
            continue;
        }
        if (++i == field.size()) return "backslash at the end";
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                const int high = i + 1 < field.size() ? HexDigit(field[i + 1]) : -1;
                const int low = i + 2 < field.size() ? HexDigit(field[i + 2]) : -1;
                if (high < 0 || low < 0) return "\\x needs two hex digits";
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return "unknown escape '\\" + Printable(field.substr(i, 1)) + "'";
        }
    }
    return "";
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// Reads one entry line into `store`; returns what is wrong, or "" when it was stored.
std::string ParseEntry(std::string_view line, MemoryKeyValueStore& store) {
    const std::size_t firstTab = line.find('\t');
    const std::size_t secondTab =
        firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos || line.find('\t', secondTab + 1) != line.npos) {
        return "expected 'type<TAB>key<TAB>value', found '" + Printable(line) + "'";
    }
    const std::string_view type = line.substr(0, firstTab);
    const std::string_view rawKey = line.substr(firstTab + 1, secondTab - firstTab - 1);
    const std::string_view rawValue = line.substr(secondTab + 1);
    if (type != "text" && type != "int" && type != "float") {
        return "unknown type '" + Printable(type) + "' (expected text, int or float)";
    }
    std::string key;
    if (std::string fault = Unescape(rawKey, key); !fault.empty()) return "key: " + fault;

    if (type == "text") {
        std::string value;
        if (std::string fault = Unescape(rawValue, value); !fault.empty()) {
            return "value: " + fault;
        }
        store.SetString(key, value);
    } else if (type == "int") {
        std::int32_t value = 0;
        if (!ParseNumber(rawValue, value)) {
            return "'" + Printable(rawValue) + "' is not a 32-bit integer";
        }
        store.SetInt(key, value);
    } else {
        float value = 0;
        if (!ParseNumber(rawValue, value)) return "'" + Printable(rawValue) + "' is not a float";
        store.SetFloat(key, value);
    }
    return "";
}

std::string Serialize(const MemoryKeyValueStore::Entries& entries) {
    std::string out(kHeader);
    out += '\n';
    char number[64];
    auto appendNumber = [&](auto value) {
        out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    };
    for (const auto& [key, value] : entries) {
        const auto* text = std::get_if<std::string>(&value);
        const auto* integer = std::get_if<std::int32_t>(&value);
        out += text ? "text\t" : integer ? "int\t" : "float\t";
        AppendEscaped(out, key);
        out += '\t';
        if (text) {
            AppendEscaped(out, *text);
        } else if (integer) {
            appendNumber(*integer);
        } else {
            appendNumber(std::get<float>(value));
        }
        out += '\n';
    }
    return out;
}

enum class ReadStatus { Read, Missing, Failed };

ReadStatus ReadWholeFile(const fs::path& file, std::string& bytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = ErrnoText(errno);
        return ReadStatus::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = ErrnoText(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Read;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Copies the damaged file beside itself without replacing an earlier copy. Returns the
/// copy's path, or "" with `error` set.
fs::path KeepCorruptCopy(const fs::path& file, std::string& error) {
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        fs::path copy = file;
        copy += std::string(kCorruptSuffix) + std::to_string(n);
        std::error_code ec;
        if (fs::copy_file(file, copy, fs::copy_options::none, ec)) return copy;
        if (ec != std::errc::file_exists) {
            error = ec.message();
            return {};
        }
    }
    error = "all " + std::to_string(kMaxCorruptCopies) + " copy names are taken";
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

template <class T>
T MemoryKeyValueStore::Get(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T{};
}

void MemoryKeyValueStore::Set(std::string_view key, KeyValue value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

std::optional<KeyValue> MemoryKeyValueStore::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void MemoryKeyValueStore::KeepAside(std::string_view) const {
    ++keptAside_;
}

std::string MemoryKeyValueStore::GetString(std::string_view key) const {
    return Get<std::string>(key);
}
std::int32_t MemoryKeyValueStore::GetInt(std::string_view key) const {
    return Get<std::int32_t>(key);
}
float MemoryKeyValueStore::GetFloat(std::string_view key) const {
    return Get<float>(key);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
void MemoryKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    entries_.clear();
}

bool MemoryKeyValueStore::Commit() {
    ++commitCount_;
    return true;
}

// ---------------------------------------------------------------------------------------------

FileKeyValueStore::FileKeyValueStore(fs::path file, FileKeyValueStoreOptions options)
    : file_(std::move(file)), options_(std::move(options)) {
    Load();
}

void FileKeyValueStore::Load() {
    std::string bytes;
    std::string readError;
    switch (ReadWholeFile(file_, bytes, readError)) {
        case ReadStatus::Missing:
            return;
        case ReadStatus::Failed:
            Log::Warning("key-value store " + Quote(file_) + ": cannot read (" + readError +
                         "); starting from defaults");
            return;
        case ReadStatus::Read:
            break;
    }

    std::string firstFault;
    int droppedLines = 0;
    auto fault = [&](std::size_t lineNumber, const std::string& what, bool dropsLine) {
        if (firstFault.empty()) firstFault = "line " + std::to_string(lineNumber) + ": " + what;
        if (dropsLine) ++droppedLines;
    };

    std::string_view rest = bytes;
    if (rest.empty()) fault(1, "empty file, expected '" + std::string(kHeader) + "'", false);
    for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (end == std::string_view::npos) {
            fault(lineNumber, "no line end, the file was cut short", true);
            break;
        }
        if (lineNumber == 1) {
            if (line == kHeader) continue;
            // Without its header the line may still be a readable entry worth keeping.
            fault(1, "expected '" + std::string(kHeader) + "', found '" + Printable(line) + "'",
                  false);
        }
        if (line.empty() || line.front() == '#') continue;
        if (std::string what = ParseEntry(line, values_); !what.empty()) {
            fault(lineNumber, what, true);
        }
    }
    if (firstFault.empty()) return;

    std::string message = "key-value store " + Quote(file_) + ": " + firstFault;
    if (droppedLines > 0) {
        message += "; dropped " + std::to_string(droppedLines) + " unreadable line" +
                   (droppedLines == 1 ? "" : "s");
    }
    std::string copyError;
    const fs::path copy = KeepCorruptCopy(file_, copyError);
    keptAside_ = true;
    message += copy.empty() ? "; could not keep a copy (" + copyError + ")"
                            : "; the file as found is kept in " + Quote(copy);
    Log::Warning(message);
}

void FileKeyValueStore::KeepAside(std::string_view why) const {
    if (keptAside_) return;
    keptAside_ = true;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::string copyError;
    const fs::path copy = KeepCorruptCopy(file_, copyError);
    Log::Warning("key-value store " + Quote(file_) + ": " + std::string(why) +
                 (copy.empty() ? "; could not keep a copy (" + copyError + ")"
                               : "; the file as found is kept in " + Quote(copy)));
}

bool FileKeyValueStore::Commit() {
    auto fail = [&](const std::string& what) {
        Log::Error("key-value store " + Quote(file_) + ": cannot save: " + what);
        return false;
    };

    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create folder " + Quote(folder) + " (" + ec.message() + ")");

    fs::path temp = file_;
    temp += kTempSuffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + Quote(temp) + " (" + ErrnoText(errno) + ")");
    const bool written = WriteAll(fd, Serialize(values_.entries())) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    // close() can report a deferred write error, so its result counts too.
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeErrno;
        ::unlink(temp.c_str());
        return fail("cannot write " + Quote(temp) + " (" + ErrnoText(error) + ")");
    }

    if (options_.beforeRename && !options_.beforeRename()) return false;

    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace it with " + Quote(temp) + " (" + ErrnoText(error) + ")");
    }
    // The rename lives in the folder; flush that too or a power cut can still undo it. Best
    // effort: some file systems refuse to sync a folder, and the data itself is safe already.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    if (options_.afterCommit) options_.afterCommit();
    return true;
}

}  // namespace host
