/*
 * Sends one command pair to the running previewers, found through their command endpoints.
 * ParseArguments turns the command line into a Request or nothing, and nothing means usage and
 * status 2. The endpoints are then either listed or served one after the other, with the outcomes
 * counted. Those counts decide both the closing message and the exit status, so one previewer's
 * failure doesn't keep the rest from getting the command.
 */
#include "reload_command.h"

#include "platform/command_endpoint_client.h"
#include "previewer/res/resource_ids.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

namespace reloadtool {
namespace {

constexpr const char* kUsage =
    "usage: pelorinpr-reload [--pid PID] [WPARAM LPARAM]\n"
    "       pelorinpr-reload --list\n"
    "Sends the command (WPARAM, LPARAM), by default the reload (1026, 1026), to every\n"
    "running previewer of this user, or to the one with the process id PID.\n";

// A previewer's event loop answers at once; this only bounds a hung one.
constexpr std::chrono::seconds kAnswerBound{5};

// The number must fill the whole text: from_chars stops at the first character it can't use, so
// "12x" fails the `end` test. Leading blanks and a plus sign are refused, as are values outside
// the range of Number, and a minus sign when Number is unsigned.
template <typename Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Without a `pid` the command goes to every endpoint found; `pair` keeps the reload command unless
// both numbers are given.
struct Request {
    bool list = false;
    std::optional<pid_t> pid;
    platform::CommandPair pair{pelorinpr::EXTERNAL_RELOAD_CODE,
                               static_cast<std::int32_t>(pelorinpr::EXTERNAL_RELOAD_CODE)};
};

// Options may stand in any order, so their combination is judged after the loop. When --pid is
// repeated, the last one counts.
std::optional<Request> ParseArguments(const std::vector<std::string>& args) {
    Request request;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list") {
            request.list = true;
        } else if (args[i] == "--pid" && i + 1 < args.size()) {
            request.pid = ParseNumber<pid_t>(args[++i]);
            if (!request.pid || *request.pid <= 0) return std::nullopt;
        } else {
            // Unknown options and a --pid without its value land here too, and are refused later
            // by the count or by ParseNumber. A negative LPARAM such as -5 needs this path, as it
            // looks like an option.
            numbers.push_back(args[i]);
        }
    }
    if (request.list) return numbers.empty() && !request.pid ? std::optional(request) : std::nullopt;
    if (numbers.empty()) return request;
    if (numbers.size() != 2) return std::nullopt;
    const auto wParam = ParseNumber<std::uint32_t>(numbers[0]);
    const auto lParam = ParseNumber<std::int32_t>(numbers[1]);
    if (!wParam || !lParam) return std::nullopt;
    request.pair = {*wParam, *lParam};
    return request;
}

}  // namespace

int RunReloadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto request = ParseArguments(args);
    if (!request) {
        err << kUsage;
        return 2;
    }
    std::string error;
    const auto endpoints = platform::FindCommandEndpoints(pelorinpr::PREVIEWER_WINDOW_TAG, error);
    if (!error.empty()) {
        err << "pelorinpr-reload: " << error << "\n";
        return 1;
    }
    if (request->list) {
        // An endpoint whose process is gone was left by a crash.
        for (const auto& endpoint : endpoints) {
            // Signal 0 delivers nothing and only tests for the process. Other errors, such as
            // EPERM, still mean that it exists, so only ESRCH drops it from the list.
            if (::kill(endpoint.pid, 0) == 0 || errno != ESRCH) out << endpoint.pid << "\n";
        }
        return 0;
    }
    int delivered = 0;
    int failed = 0;
    for (const auto& endpoint : endpoints) {
        if (request->pid && endpoint.pid != *request->pid) continue;
        const auto outcome = platform::SendCommands(endpoint.path, std::span(&request->pair, 1), kAnswerBound);
        switch (outcome) {
            case platform::SendOutcome::Delivered: ++delivered; break;
            // Counted neither as delivered nor as failed, so a leftover endpoint doesn't spoil the
            // status when another previewer took the command.
            case platform::SendOutcome::NotRunning: break;  // ended without removing its endpoint
            case platform::SendOutcome::Refused:
                err << "pelorinpr-reload: previewer " << endpoint.pid << " refused the connection\n";
                ++failed;
                break;
            case platform::SendOutcome::Failed:
                err << "pelorinpr-reload: previewer " << endpoint.pid << " did not answer\n";
                ++failed;
                break;
        }
    }
    // Refused and failed sends have already printed their own message; this one is for when no
    // previewer was reached at all.
    if (delivered == 0 && failed == 0) {
        err << "pelorinpr-reload: "
            << (request->pid ? "no previewer of this user runs as process " + std::to_string(*request->pid)
                             : std::string("no previewer of this user is running"))
            << "\n";
    }
    // A partial success is still status 1: two delivered and one refused gives 1, two delivered
    // and none failed gives 0.
    return delivered > 0 && failed == 0 ? 0 : 1;
}

}  // namespace reloadtool
