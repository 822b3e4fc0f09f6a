/*
 * Maps registry-style keys and values onto folders and files under HiveLocation. KeyFolder turns a
 * root and a backslash path into a folder, encoding each key name by itself, and Open and Create
 * hand out a HiveKey only when that folder exists. A HiveKey holds just the folder's path, so each
 * call goes to the disk afresh and sees what other processes have written. The listing methods
 * decode file names back into the names callers use.
 */
#include "settings_hive.h"

#include "write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Key and value names may hold any byte but '/' and NUL cannot be in a file
// name, and a leading '.' would hide the entry and clash with our temporary
// files, so those are written as %XX (and '%' itself, to stay reversible).
std::string EncodeName(std::string_view name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // For example ".a/b" becomes "%2Ea%2Fb"; a dot further on is kept.
        if (c == '/' || c == '%' || c == 0 || (i == 0 && c == '.')) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    // The empty name becomes a lone "%", which no other name can give, as a real '%' is written
    // "%25".
    return out.empty() ? std::string("%") : out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes EncodeName. A '%' without two upper-case hex digits after it is kept as it stands.
std::string DecodeName(std::string_view file) {
    if (file == "%") return {};
    std::string out;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '%' && i + 2 < file.size() && HexDigit(file[i + 1]) >= 0 && HexDigit(file[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(file[i + 1]) * 16 + HexDigit(file[i + 2]));
            i += 2;
        } else {
            out += file[i];
        }
    }
    return out;
}

// Empty parts are skipped, so leading, trailing or doubled backslashes change nothing, and an
// empty path gives the root's own folder. A ".." part is encoded as "%2E.", an ordinary folder
// name rather than the parent.
fs::path KeyFolder(HiveRoot root, std::string_view keyPath) {
    fs::path folder = HiveLocation() / HiveRootFolderName(root);
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string_view::npos) end = keyPath.size();
        if (end > start) folder /= EncodeName(keyPath.substr(start, end - start));
        start = end + 1;
    }
    return folder;
}

bool IsDirectory(const fs::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

fs::path HiveLocation() {
    if (const char* hive = std::getenv(kHiveEnvironmentVariable); hive != nullptr && *hive != 0) return hive;
    // A relative path is passed over, and an empty one too, since neither starts with '/'.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return fs::path(config) / "pelorin" / "hive";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / ".config" / "pelorin" / "hive";
}

std::optional<HiveRoot> ParseHiveRoot(std::string_view name) {
    // Long and short names give the same root, so both spellings reach the same keys.
    if (name == "HKEY_LOCAL_MACHINE" || name == "HKLM") return HiveRoot::LocalMachine;
    if (name == "HKEY_CLASSES_ROOT" || name == "HKCR") return HiveRoot::ClassesRoot;
    return std::nullopt;
}

const char* HiveRootFolderName(HiveRoot root) {
    return root == HiveRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CLASSES_ROOT";
}

// Without a zero, find returns npos and substr takes all the bytes.
std::string TextFromValueBytes(std::string_view bytes) { return std::string(bytes.substr(0, bytes.find('\0'))); }

std::optional<HiveKey> HiveKey::Open(HiveRoot root, std::string_view keyPath) {
    fs::path folder = KeyFolder(root, keyPath);
    if (!IsDirectory(folder)) return std::nullopt;
    return HiveKey(std::move(folder));
}

std::optional<HiveKey> HiveKey::Create(HiveRoot root, std::string_view keyPath) {
    fs::path folder = KeyFolder(root, keyPath);
    std::error_code error;
    // The error is not looked at: what counts is whether the folder is there afterwards, so a key
    // that already exists opens as well.
    fs::create_directories(folder, error);
    if (!IsDirectory(folder)) return std::nullopt;
    return HiveKey(std::move(folder));
}

fs::path HiveKey::ValuePath(std::string_view name) const { return m_folder / EncodeName(name); }

std::optional<std::size_t> HiveKey::QueryValueSize(std::string_view name) const {
    struct stat st {};
    if (::stat(ValuePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
}

std::optional<std::string> HiveKey::QueryValue(std::string_view name, std::size_t maxBytes) const {
    const int fd = ::open(ValuePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char block[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        // Checked as the bytes arrive, so a file that grows during the read is still held to the
        // limit. Exactly maxBytes bytes pass; one more fails.
        if (bytes.size() > maxBytes) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

bool HiveKey::SetValue(std::string_view name, std::string_view bytes) const {
    // Write beside the value and rename over it, so a reader sees the old
    // bytes or the new ones, never a mix, and a crash leaves no half value.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path target = ValuePath(name);
    // The leading dot keeps this file out of ValueNames and apart from every encoded value name.
    // It lies in the value's own folder because a rename is atomic only within one file system.
    const fs::path temporary = m_folder / (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The bytes must be on the disk before the rename, or a crash could leave the value's name on
    // a file whose data never arrived.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure here the old value stays as it was and the temporary file is removed.
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool HiveKey::DeleteValue(std::string_view name) const { return ::unlink(ValuePath(name).c_str()) == 0; }

std::vector<std::string> HiveKey::ValueNames() const {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list: with an error code, the iterator starts
    // out at its end.
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with('.') && entry.is_regular_file(error)) names.push_back(DecodeName(file));
    }
    return names;
}

std::vector<std::string> HiveKey::SubKeyNames() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
        if (entry.is_directory(error)) names.push_back(DecodeName(entry.path().filename().string()));
    }
    return names;
}

}  // namespace platform
