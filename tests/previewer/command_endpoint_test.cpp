/*
 * Checks the local socket through which a sender hands pairs of numbers to a running program. The
 * message format and the endpoint names are tested as plain functions, then the rules for the
 * folder, then real connections to a server. Those connections go through SendCommands() or, where
 * the bytes or the user matter, through RawClient, which reads the server's greeting before it
 * writes. Tests that touch the folder set up a RuntimeSandbox first, because the endpoint's place
 * follows from the runtime directory in force when the server opens.
 */
#include "platform/command_endpoint.h"
#include "platform/command_endpoint_client.h"
#include "platform/command_endpoint_server.h"

#include "tests/previewer/runtime_sandbox.h"
#include "tests/previewer/served_endpoint.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <thread>

namespace {

using platform::CommandPair;
using namespace std::chrono_literals;

// Endpoint names are this tag, a dot and the process id, as in 22477.4242.
constexpr std::uint32_t kTag = 22477;

// A connection written by hand, for what a well-behaved sender never sends.
class RawClient {
public:
    explicit RawClient(const std::filesystem::path& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the copy stops one byte short of the array, so the path
        // stays terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_connectResult = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Taken straight after connect(), before another call can change errno; it has a meaning
        // just when Connected() is false.
        m_connectErrno = errno;
    }
    ~RawClient() { ::close(m_fd); }
    bool Connected() const { return m_connectResult == 0; }
    int ConnectErrno() const { return m_connectErrno; }
    // The first byte the server sends, or -1 at end-of-file.
    int ReadGreeting() {
        pollfd waiting{m_fd, POLLIN, 0};
        // -2 keeps a server that stayed silent for ten seconds apart from one that closed the
        // connection, which gives -1.
        if (::poll(&waiting, 1, 10000) != 1) return -2;
        unsigned char byte = 0;
        return ::recv(m_fd, &byte, 1, 0) == 1 ? byte : -1;
    }
    bool TrySend(const void* data, std::size_t size) {
        // The server may have closed already. MSG_NOSIGNAL turns that into a false result, where a
        // plain send would raise SIGPIPE and end the whole test program.
        return ::send(m_fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
    }
    void Write(const void* data, std::size_t size) { ASSERT_TRUE(TrySend(data, size)); }
    void Write(CommandPair pair) {
        const auto message = platform::EncodeCommandMessage(pair);
        Write(message.data(), message.size());
    }

private:
    int m_fd;
    int m_connectResult = -1;
    int m_connectErrno = 0;
};

TEST(CommandMessage, WireFormatAndRoundTrip) {
    const auto reload = platform::EncodeCommandMessage({1026, 1026});
    // Four bytes of magic, then both numbers as 32 bits with the low byte first: 1026 is 0x0402,
    // hence 02 04 00 00. That makes 12 bytes in all.
    const platform::CommandMessage expected = {'W', 'M', 'C', '1', 0x02, 0x04, 0, 0, 0x02, 0x04, 0, 0};
    EXPECT_EQ(reload, expected);
    // The first number is unsigned and the second signed, so the pairs take the largest value of
    // the one and the smallest of the other.
    for (const CommandPair pair : {CommandPair{0, 0}, CommandPair{57665, 0}, CommandPair{0xFFFFFFFFu, -1},
                                   CommandPair{1, std::numeric_limits<std::int32_t>::min()}}) {
        EXPECT_EQ(platform::DecodeCommandMessage(platform::EncodeCommandMessage(pair)), pair);
    }
    auto wrongMagic = reload;
    wrongMagic[3] = '2';
    EXPECT_FALSE(platform::DecodeCommandMessage(wrongMagic));
}

TEST(CommandEndpointName, ProcessIdOnlyFromOwnNames) {
    EXPECT_EQ(platform::CommandEndpointPath("/run/x", kTag, 4242), "/run/x/22477.4242");
    EXPECT_EQ(platform::ProcessOfEndpointName("22477.4242", kTag), 4242);
    // After the tag and the dot a positive decimal number must fill the rest of the name: an empty
    // rest, a trailing letter, a minus sign and 0 are all refused, as is a name that starts with a
    // dot.
    for (const char* name : {"22477.", "22477.12a", "22478.5", "22477.-5", "22477.0", ".22477.5.new0", "22477"}) {
        EXPECT_FALSE(platform::ProcessOfEndpointName(name, kTag)) << name;
    }
}

TEST(CommandEndpointFolder, PrivateFolderUnderRuntimeDirectory) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    EXPECT_FALSE(platform::CommandEndpointFolder(false, error)) << "missing and not to be created";
    // A folder that does not exist yet is no failure: the result is empty but so is the error,
    // which lets a caller tell this case from a refused folder.
    EXPECT_EQ(error, "");
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, runtime.EndpointFolder());
    struct stat st {};
    // lstat() looks at the entry itself, so a link would not pass for the folder it points to.
    ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(CommandEndpointFolder, RefusesFoldersOthersCouldReach) {
    testing_support::RuntimeSandbox runtime;
    const std::string folder = runtime.EndpointFolder().string();
    std::string error;

    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // The mode given to mkdir() is cut down by the umask; chmod() makes sure the folder really is
    // open to others.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_FALSE(platform::CommandEndpointFolder(true, error));
    EXPECT_NE(error.find("not a private folder"), std::string::npos) << error;
    ::rmdir(folder.c_str());

    const std::string elsewhere = runtime.Path() / "elsewhere";
    // The target is itself private and owned by this user, which leaves the link as the one reason
    // to refuse.
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
    error.clear();
    EXPECT_FALSE(platform::CommandEndpointFolder(true, error)) << "a link is not followed";
    EXPECT_FALSE(error.empty());
    ::unlink(folder.c_str());

    // Giving a folder away needs root, so this part runs just for that user. Its mode is 0700, so
    // the owner alone is wrong.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        error.clear();
        EXPECT_FALSE(platform::CommandEndpointFolder(true, error)) << "owned by another user";
    }
}

TEST(CommandEndpointFolder, WithoutUsableRuntimeDirectoryFallsBackToTmp) {
    testing_support::RuntimeSandbox runtime;
    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    std::string error;
    // A relative path does not count as a runtime directory. The fallback name carries the
    // effective user id, so user 1000 gets /tmp/pelorin-1000.
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, "/tmp/pelorin-" + std::to_string(::geteuid()));
}

TEST(CommandEndpoint, DeliversPairsInOrderAndIsFoundByTag) {
    testing_support::RuntimeSandbox runtime;
    testing_support::ServedEndpoint served(kTag);
    EXPECT_EQ(served.Server().Path(), platform::CommandEndpointPath(runtime.EndpointFolder(), kTag, ::getpid()));
    // Not ours: another tag, a plain file, a staging name.
    std::ofstream(runtime.EndpointFolder() / "22477.999999") << "x";
    std::ofstream(runtime.EndpointFolder() / "11111.5") << "x";

    std::string error;
    // The first file has the right tag and a well-formed number, so the search has to look past
    // the name to leave it out.
    const auto found = platform::FindCommandEndpoints(kTag, error);
    ASSERT_EQ(found.size(), 1u) << error;
    EXPECT_EQ(found[0].pid, ::getpid());

    const std::vector<CommandPair> pairs = {{1026, 1026}, {57665, 0}, {7, -7}};
    EXPECT_EQ(platform::SendCommands(found[0].path, pairs, 10s), platform::SendOutcome::Delivered);
    EXPECT_EQ(platform::SendCommands(found[0].path, std::vector<CommandPair>{{1, 2}}, 10s),
              platform::SendOutcome::Delivered);
    // The second SendCommands() starts after the first has reported delivery, so the order holds
    // across the two connections as well as within one.
    EXPECT_EQ(served.WaitForPairs(4), (std::vector<CommandPair>{{1026, 1026}, {57665, 0}, {7, -7}, {1, 2}}));
}

TEST(CommandEndpoint, IgnoresShortAndMalformedMessages) {
    testing_support::RuntimeSandbox runtime;
    testing_support::ServedEndpoint served(kTag);
    const auto path = served.Server().Path();
    {
        RawClient split(path);
        ASSERT_EQ(split.ReadGreeting(), platform::kCommandGreeting);
        const auto message = platform::EncodeCommandMessage({10, 11});
        // The 12 bytes go out as 5 and 7 with a pause between, so the server has to gather a
        // message over several reads. The pair {10, 11} must still arrive, and just once.
        split.Write(message.data(), 5);
        std::this_thread::sleep_for(20ms);
        split.Write(message.data() + 5, message.size() - 5);
        split.Write(message.data(), 7);  // cut short by the close
    }
    {
        RawClient malformed(path);
        ASSERT_EQ(malformed.ReadGreeting(), platform::kCommandGreeting);
        // A good message after a bad one, in one write: not trusted either.
        std::string bytes = "reload pleas";
        // "reload pleas" is exactly 12 bytes, one message long, so the good message starts on a
        // message boundary. A server that merely skipped the bad one would deliver {20, 21}.
        const auto good = platform::EncodeCommandMessage({20, 21});
        bytes.append(good.begin(), good.end());
        malformed.Write(bytes.data(), bytes.size());
    }
    {
        RawClient good(path);
        ASSERT_EQ(good.ReadGreeting(), platform::kCommandGreeting);
        good.Write(CommandPair{30, 31});
    }
    EXPECT_EQ(served.WaitForPairs(2), (std::vector<CommandPair>{{10, 11}, {30, 31}}));
    // The expected pairs are in by now; the pause gives a wrongly accepted one time to show up
    // before the count is taken again.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(served.Received().size(), 2u);
}

TEST(CommandEndpoint, RefusesAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    testing_support::RuntimeSandbox runtime;
    testing_support::ServedEndpoint served(kTag);
    const auto path = served.Server().Path();

    // Exit status 0: refused as expected; 10 + n: something else happened.
    const auto connectAsNobody = [&path] {
        // The child leaves through _exit(), so it neither runs the rest of the tests nor the
        // parent's destructors, which would clear away the endpoint under test.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first: once the user id is dropped, the process may no longer change
            // its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
            RawClient client(path);
            if (!client.Connected()) ::_exit(client.ConnectErrno() == EACCES ? 1 : 11);
            const int greeting = client.ReadGreeting();
            // Sent even though a refusal is expected, so that the empty Received() at the end
            // means something.
            const auto reload = platform::EncodeCommandMessage({1026, 1026});
            client.TrySend(reload.data(), reload.size());
            ::_exit(greeting == -1 ? 0 : 12);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(connectAsNobody(), 1) << "the private folder keeps others from the socket";
    // With the folder and socket opened up, the peer check still refuses.
    ASSERT_EQ(::chmod(runtime.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(runtime.EndpointFolder().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    EXPECT_EQ(connectAsNobody(), 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(served.Received().empty());
}

TEST(CommandEndpoint, StaleEndpointNeitherBlocksStartNorCountsAsRunning) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
    // Built from this process's own id, so the leftover sits on the very name that the server
    // opened below will want.
    const auto path = platform::CommandEndpointPath(*folder, kTag, ::getpid());
    {
        // What a crash leaves: a socket file nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    const std::vector<CommandPair> reload = {{1026, 1026}};
    // A socket nobody listens on and a name that does not exist, in the next check, are reported
    // alike.
    EXPECT_EQ(platform::SendCommands(path, reload, 10s), platform::SendOutcome::NotRunning);
    EXPECT_EQ(platform::SendCommands(*folder / "22477.1", reload, 10s), platform::SendOutcome::NotRunning);

    testing_support::ServedEndpoint served(kTag);
    EXPECT_EQ(served.Server().Path(), path);
    EXPECT_EQ(platform::SendCommands(path, reload, 10s), platform::SendOutcome::Delivered);
    EXPECT_EQ(served.WaitForPairs(1), reload);
}

TEST(CommandEndpoint, SenderGivesUpOnAnEndpointThatNeverAnswers) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    // Opened without a ServedEndpoint around it, so nobody answers. The sender waits out its 200
    // ms and reports Failed, not NotRunning, since the endpoint does exist.
    const auto unserved = platform::CommandEndpointServer::Open(kTag, error);
    ASSERT_TRUE(unserved) << error;
    EXPECT_EQ(platform::SendCommands(unserved->Path(), std::vector<CommandPair>{{1026, 1026}}, 200ms),
              platform::SendOutcome::Failed);
}

TEST(CommandEndpoint, RemovedWhenClosedUnlessAnotherTookTheName) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    auto first = platform::CommandEndpointServer::Open(kTag, error);
    ASSERT_TRUE(first) << error;
    const auto path = first->Path();
    // The same tag in the same process gives the same path, so the second server takes the name
    // over from the first.
    auto second = platform::CommandEndpointServer::Open(kTag, error);
    ASSERT_TRUE(second) << error;
    // Closing the first must not simply remove the path, which by now leads to the second server's
    // socket.
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(path)) << "the newer endpoint keeps its name";
    second.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(runtime.EndpointFolder())) << "no staging files left";
}

}  // namespace
