/*
 * Runs one command against the settings hive and turns its outcome into an exit status: 0 for
 * success, 1 for a failed operation, 2 for wrong usage. The argument count is checked first, then
 * the key name is split into root and path. The two set commands create their key and return
 * early; the others work on a key that is opened and must be there. Values go to `out`, while
 * messages and the usage text go to `err`.
 */
#include "hive_command.h"

#include "platform/settings_hive.h"

#include <iostream>
#include <iterator>
#include <limits>
#include <optional>

namespace hivetool {
namespace {

constexpr const char* kUsage =
    "usage: hivectl where\n"
    "       hivectl get     ROOT\\KEY NAME     print a text value (up to its first zero byte)\n"
    "       hivectl get-raw ROOT\\KEY NAME     print a value's exact bytes\n"
    "       hivectl set     ROOT\\KEY NAME TEXT  store TEXT and its terminating zero, creating the key\n"
    "       hivectl set-raw ROOT\\KEY NAME     store standard input's bytes exactly, creating the key\n"
    "       hivectl delete  ROOT\\KEY NAME\n"
    "       hivectl list    ROOT\\KEY          sub-keys (ending in \\) and values\n"
    "ROOT is HKEY_LOCAL_MACHINE (HKLM) or HKEY_CLASSES_ROOT (HKCR).\n";

struct KeyName {
    platform::HiveRoot root;
    std::string path;
};

// Splits at the first backslash only: HKLM\Software\App gives the root HKLM and the path
// Software\App. Without a backslash, substr takes the whole text as the root and the path stays
// empty, which names the root itself.
std::optional<KeyName> ParseKeyName(const std::string& text) {
    const std::size_t separator = text.find('\\');
    const auto root = platform::ParseHiveRoot(text.substr(0, separator));
    if (!root) return std::nullopt;
    return KeyName{*root, separator == std::string::npos ? std::string() : text.substr(separator + 1)};
}

// Returns the status as well as printing, so callers can write `return Fail(...)`.
int Fail(std::ostream& err, const std::string& message) {
    err << "hivectl: " << message << "\n";
    return 1;
}

}  // namespace

int RunHiveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "where") {
        out << platform::HiveLocation().string() << "\n";
        return 0;
    }
    // The counts include the command word. An unknown word falls under 3 too, so with two
    // arguments it passes this check and meets the usage text at the end, once its key has been
    // parsed and opened.
    const std::size_t expected = args.empty() ? 0
                                 : args[0] == "list" ? 2
                                 : args[0] == "set"  ? 4
                                                     : 3;
    if (args.empty() || args.size() != expected) {
        err << kUsage;
        return 2;
    }
    const auto key = ParseKeyName(args[1]);
    if (!key) return Fail(err, "unknown root in '" + args[1] + "'");
    const std::string& command = args[0];

    if (command == "set" || command == "set-raw") {
        const auto created = platform::HiveKey::Create(key->root, key->path);
        if (!created) return Fail(err, "cannot create key '" + args[1] + "'");
        std::string bytes;
        if (command == "set") {
            bytes = args[3];
            bytes.push_back('\0');
        } else {
            // Stream buffer iterators skip no white space, so line breaks and zero bytes arrive
            // unchanged; empty input gives an empty value. The key already exists by now, even if
            // the write then fails.
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return created->SetValue(args[2], bytes) ? 0 : Fail(err, "cannot write value '" + args[2] + "'");
    }

    const auto opened = platform::HiveKey::Open(key->root, key->path);
    if (!opened) return Fail(err, "no key '" + args[1] + "'");
    if (command == "list") {
        // The trailing backslash tells a sub-key from a value of the same name.
        for (const std::string& name : opened->SubKeyNames()) out << name << "\\\n";
        for (const std::string& name : opened->ValueNames()) out << name << "\n";
        return 0;
    }
    if (command == "delete") return opened->DeleteValue(args[2]) ? 0 : Fail(err, "no value '" + args[2] + "'");
    if (command == "get" || command == "get-raw") {
        const auto bytes = opened->QueryValue(args[2], std::numeric_limits<std::size_t>::max());
        if (!bytes) return Fail(err, "no value '" + args[2] + "'");
        if (command == "get") {
            out << platform::TextFromValueBytes(*bytes) << "\n";
        } else {
            // No line break is added, so the output can be piped into set-raw without changing the
            // value.
            out << *bytes;
        }
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace hivetool
