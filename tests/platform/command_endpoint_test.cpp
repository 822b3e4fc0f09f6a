/*
 * Exercises a command channel over Unix stream sockets: the message bytes, the private folder that
 * holds the sockets, delivery to a running server, and the server's handling of floods, silence,
 * too many connections and a lack of descriptors. Some tests use an endpoint that is served for
 * them, while the HandServedEndpoint tests call Service and TakeCommand themselves and so decide
 * when bytes are read and when the queue empties. RawClient goes around the library's sender to
 * write partial, malformed or excessive data. The runtime sandbox has to exist before an endpoint
 * is opened, because the socket folder lies under the runtime directory.
 */
#include "platform/command_endpoint.h"
#include "platform/command_endpoint_client.h"
#include "platform/command_endpoint_server.h"

#include "tests/support/runtime_sandbox.h"
#include "tests/platform/served_endpoint.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

namespace {

using platform::CommandPair;
using namespace std::chrono_literals;

// Forms the first part of an endpoint's file name, as in 22477.4242 for process 4242.
constexpr std::uint32_t kTag = 22477;

// A connection written by hand, for what a well-behaved sender never sends.
class RawClient {
public:
    // The outcome of the connect is stored and not asserted, because some tests expect it to fail.
    explicit RawClient(const std::filesystem::path& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying one byte less than the field holds leaves the last zero of the cleared struct as
        // terminator.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_connectResult = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Saved at once, before another call can overwrite errno; it means something only when the
        // connect failed.
        m_connectErrno = errno;
    }
    ~RawClient() { ::close(m_fd); }
    bool Connected() const { return m_connectResult == 0; }
    int ConnectErrno() const { return m_connectErrno; }
    // The first byte the server sends, -1 at end-of-file, -2 when none came within the bound.
    int ReadGreeting(std::chrono::milliseconds bound = 10s) {
        pollfd waiting{m_fd, POLLIN, 0};
        // A close by the server also makes the socket readable, so it gets past this line and
        // shows up as a recv without a byte; only a timeout or a failed poll gives -2.
        if (::poll(&waiting, 1, static_cast<int>(bound.count())) != 1) return -2;
        unsigned char byte = 0;
        return ::recv(m_fd, &byte, 1, 0) == 1 ? byte : -1;
    }
    bool TrySend(const void* data, std::size_t size) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the test program. A partial send counts as failure.
        return ::send(m_fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
    }
    void Write(const void* data, std::size_t size) { ASSERT_TRUE(TrySend(data, size)); }
    void Write(CommandPair pair) {
        const auto message = platform::EncodeCommandMessage(pair);
        Write(message.data(), message.size());
    }
    // The pairs (0, lParam), (1, lParam)... in one write.
    void WriteNumbered(std::size_t count, std::int32_t lParam) {
        std::string bytes;
        // The lParam tells the sender and the wParam the position, so a test can check the order
        // for each sender even when several are mixed.
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto message = platform::EncodeCommandMessage({i, lParam});
            bytes.append(message.begin(), message.end());
        }
        Write(bytes.data(), bytes.size());
    }
    // True once the server has closed the connection, waiting at most `bound`.
    bool ClosedByServer(std::chrono::milliseconds bound) {
        pollfd waiting{m_fd, POLLIN, 0};
        unsigned char byte = 0;
        // Only end-of-file counts as closed. An unread byte would be consumed here and give false,
        // so the greeting has to be read first.
        return ::poll(&waiting, 1, static_cast<int>(bound.count())) == 1 && ::recv(m_fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int m_fd;
    int m_connectResult = -1;
    int m_connectErrno = 0;
};

bool Readable(int fd) {
    // A zero timeout asks for the present state without waiting.
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
}

// An endpoint the test serves by hand, as the owner's event loop would, so
// the test decides when commands are taken.
class HandServedEndpoint : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Opened on the test's own thread and not serviced by anyone else, so nothing moves on the
        // server side between the test's calls.
        server = platform::CommandEndpointServer::Open(kTag, error);
        ASSERT_TRUE(server) << error;
    }
    std::unique_ptr<RawClient> Connect() {
        // The connect completes from the listen backlog before anyone accepts it, which lets one
        // thread play both sides. Service then accepts the connection and sends the greeting.
        auto client = std::make_unique<RawClient>(server->Path());
        server->Service();
        EXPECT_EQ(client->ReadGreeting(), platform::kCommandGreeting);
        return client;
    }
    // Services until nothing waits; false when the endpoint stays readable,
    // which would keep the owner's loop busy.
    bool ServeUntilQuiet() {
        // The bound turns an endpoint that never goes quiet into a failed test instead of a hang.
        for (int round = 0; round < 10000; ++round) {
            if (!Readable(server->WaitableFd())) return true;
            server->Service();
        }
        return false;
    }
    // Services as the event loop would until `done` holds, at most a generous bound.
    bool ServeUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd waiting{server->WaitableFd(), POLLIN, 0};
            // Service runs only when the descriptor is readable, as in a real event loop. A time
            // limit inside the server therefore shows here only if the server wakes its owner for
            // it. The 50 ms wait lets `done` be asked again when nothing arrives.
            if (::poll(&waiting, 1, 50) == 1) server->Service();
        }
        return true;
    }
    std::vector<CommandPair> TakeAll() {
        std::vector<CommandPair> taken;
        while (const auto pair = server->TakeCommand()) taken.push_back(*pair);
        return taken;
    }

    // Declared before the server and so destroyed after it: the folder still exists when the
    // server removes its socket.
    testing_support::RuntimeSandbox runtime;
    std::unique_ptr<platform::CommandEndpointServer> server;
};

// Lowers this process's open-file limit for the lifetime of the object.
class DescriptorLimit {
public:
    // No descriptor can be opened beyond those open now.
    static DescriptorLimit NoneLeft() {
        // open returns the lowest free number, and the limit is one above the highest number
        // allowed. If 0 to 11 are in use, it returns 12, and a limit of 12 refuses every new
        // descriptor while those already open keep working.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        // Returned as a temporary that is built in place, so the deleted copy constructor is not
        // needed and the destructor restores the limit just once.
        return DescriptorLimit(static_cast<rlim_t>(lowestFree));
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    explicit DescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        // Only the soft limit is lowered; with the hard limit untouched, the destructor may raise
        // it again without privileges.
        lowered.rlim_cur = soft;
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    rlimit m_saved{};
};

TEST(CommandMessage, WireFormatAndRoundTrip) {
    const auto reload = platform::EncodeCommandMessage({1026, 1026});
    // Four magic bytes, then wParam and lParam as 32-bit little-endian numbers: 1026 is 0x0402,
    // which gives 02 04 00 00.
    const platform::CommandMessage expected = {'W', 'M', 'C', '1', 0x02, 0x04, 0, 0, 0x02, 0x04, 0, 0};
    EXPECT_EQ(reload, expected);
    // The pairs include the largest unsigned and the smallest signed value, which a wrong width or
    // sign conversion would change.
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
    // Refused are an empty id, trailing letters, another tag, a negative id, zero, a staging name
    // and a name without an id.
    for (const char* name : {"22477.", "22477.12a", "22478.5", "22477.-5", "22477.0", ".22477.5.new0", "22477"}) {
        EXPECT_FALSE(platform::ProcessOfEndpointName(name, kTag)) << name;
    }
}

TEST(CommandEndpointFolder, PrivateFolderUnderRuntimeDirectory) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    // A missing folder that is not to be created is no failure: there is no result, but the error
    // text stays empty.
    EXPECT_FALSE(platform::CommandEndpointFolder(false, error)) << "missing and not to be created";
    EXPECT_EQ(error, "");
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, runtime.EndpointFolder());
    struct stat st {};
    // lstat looks at the entry itself, so a link to a private folder could not pass for one.
    ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(CommandEndpointFolder, RefusesFoldersOthersCouldReach) {
    testing_support::RuntimeSandbox runtime;
    const std::string folder = runtime.EndpointFolder().string();
    std::string error;

    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    // mkdir applies the umask, which could have cut the mode down to a private one; chmod sets
    // exactly 0755.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_FALSE(platform::CommandEndpointFolder(true, error));
    EXPECT_NE(error.find("not a private folder"), std::string::npos) << error;
    ::rmdir(folder.c_str());

    const std::string elsewhere = runtime.Path() / "elsewhere";
    // The target is itself a private folder, so the refusal below can only come from the link.
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), folder.c_str()), 0);
    error.clear();
    EXPECT_FALSE(platform::CommandEndpointFolder(true, error)) << "a link is not followed";
    EXPECT_FALSE(error.empty());
    ::unlink(folder.c_str());

    // Only root may give a folder to another user, so this part is left out for ordinary users.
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
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
    // The relative path set above is not used. The fallback name carries the effective user id, so
    // each user gets a separate folder in the shared /tmp.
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
    const auto found = platform::FindCommandEndpoints(kTag, error);
    // The folder now holds three entries, and only the socket that is really served may be
    // reported.
    ASSERT_EQ(found.size(), 1u) << error;
    EXPECT_EQ(found[0].pid, ::getpid());

    const std::vector<CommandPair> pairs = {{1026, 1026}, {57665, 0}, {7, -7}};
    EXPECT_EQ(platform::SendCommands(found[0].path, pairs, 10s), platform::SendOutcome::Delivered);
    EXPECT_EQ(platform::SendCommands(found[0].path, std::vector<CommandPair>{{1, 2}}, 10s),
              platform::SendOutcome::Delivered);
    // The second send starts after the first has returned, so its pair is expected last although
    // it came over another connection.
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
        // Five of the twelve bytes go first, and the pause lets the server see them on their own;
        // it has to keep them until the other seven arrive.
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
        // The bad text is twelve bytes, exactly one message long. The good message therefore lies
        // aligned behind it and would decode if the server went on reading.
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
    // A wrongly accepted pair could still arrive after the two awaited ones, so it gets time to
    // show up before the final count.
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
        // The child leaves through _exit on every path, so it runs neither the parent's
        // destructors nor the remaining tests.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group has to change first: once the user id is given up, the process may no
            // longer change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
            RawClient client(path);
            // Status 1 means that file permissions stopped the connect, before the server could
            // judge the peer.
            if (!client.Connected()) ::_exit(client.ConnectErrno() == EACCES ? 1 : 11);
            const int greeting = client.ReadGreeting();
            // The command is sent even after a refusal, to show that nothing from this peer is
            // taken. The result is ignored, since the server may already have closed.
            const auto reload = platform::EncodeCommandMessage({1026, 1026});
            client.TrySend(reload.data(), reload.size());
            ::_exit(greeting == -1 ? 0 : 12);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal gives -1, which matches none of the expected statuses.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(connectAsNobody(), 1) << "the private folder keeps others from the socket";
    // With the folder and socket opened up, the peer check still refuses.
    ASSERT_EQ(::chmod(runtime.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(runtime.EndpointFolder().c_str(), 0755), 0);
    // Connecting to a Unix socket needs write permission on its file, so the mode is opened up for
    // this second attempt.
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    EXPECT_EQ(connectAsNobody(), 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(served.Received().empty());
}

TEST(CommandEndpoint, StaleEndpointNeitherBlocksStartNorCountsAsRunning) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    // Created ahead of the server, because the leftover socket needs a folder to lie in.
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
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
    // Two ways of not running give the same outcome: a socket file without a listener, and below
    // it a name that does not exist at all.
    EXPECT_EQ(platform::SendCommands(path, reload, 10s), platform::SendOutcome::NotRunning);
    EXPECT_EQ(platform::SendCommands(*folder / "22477.1", reload, 10s), platform::SendOutcome::NotRunning);

    // The process id is the same, so this endpoint needs the very path the stale socket occupies
    // and has to replace it.
    testing_support::ServedEndpoint served(kTag);
    EXPECT_EQ(served.Server().Path(), path);
    EXPECT_EQ(platform::SendCommands(path, reload, 10s), platform::SendOutcome::Delivered);
    EXPECT_EQ(served.WaitForPairs(1), reload);
}

TEST(CommandEndpoint, SenderGivesUpOnAnEndpointThatNeverAnswers) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    // The endpoint listens but is never serviced. A connect succeeds and no greeting follows, so
    // the sender has to use up its 200 ms and report Failed, not NotRunning.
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
    // Tag and process id are equal, so both endpoints want the same path and the second takes it
    // over. The first must then notice on closing that the file is no longer its own.
    auto second = platform::CommandEndpointServer::Open(kTag, error);
    ASSERT_TRUE(second) << error;
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(path)) << "the newer endpoint keeps its name";
    second.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(runtime.EndpointFolder())) << "no staging files left";
}

TEST_F(HandServedEndpoint, AFloodWaitsForTheOwnerWhileOthersGetThrough) {
    // Eight senders flood while the owner takes nothing, as while it shows a
    // modal dialog: each waits with its commands unread past its share.
    constexpr std::size_t kFloodEach = 2000;
    std::vector<std::unique_ptr<RawClient>> flooders;
    for (std::int32_t i = 0; i < 8; ++i) {
        flooders.push_back(Connect());
        // Sent in one blocking call while nobody reads, so the 2000 × 12 = 24000 bytes have to fit
        // into the socket's buffer or the test would hang.
        flooders.back()->WriteNumbered(kFloodEach, i);
    }
    ASSERT_TRUE(ServeUntilQuiet()) << "readable with nothing to do";
    // Each flooder has filled its share and no more. Its remaining commands wait unread in the
    // socket, yet must not keep the endpoint readable.
    EXPECT_EQ(server->QueuedCommands(), flooders.size() * platform::kMaxQueuedCommandsPerConnection);

    auto sender = Connect();
    sender->Write(CommandPair{1026, 1026});
    ASSERT_TRUE(ServeUntilQuiet());
    const auto first = TakeAll();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), (CommandPair{1026, 1026})) << "behind the flooders' shares, not their floods";

    // Taking makes room: the flood goes on where it stopped, in order, and
    // none of it is dropped.
    std::vector<std::uint32_t> next(flooders.size(), 0);
    for (const CommandPair& pair : first) {
        // Leaves out the ordinary sender's pair, whose lParam of 1026 would index far beyond the
        // eight counters.
        if (pair.lParam >= 0 && pair.lParam < 8) {
            // The counter holds the number expected next from this flooder, so a lost, repeated or
            // reordered command fails here.
            EXPECT_EQ(pair.wParam, next[static_cast<std::size_t>(pair.lParam)]++);
        }
    }
    for (int round = 0; round < 100000 && Readable(server->WaitableFd()); ++round) {
        server->Service();
        // By now only flood commands are left; at() throws on any other lParam instead of writing
        // outside the vector.
        for (const CommandPair& pair : TakeAll()) EXPECT_EQ(pair.wParam, next.at(static_cast<std::size_t>(pair.lParam))++);
    }
    // Also shows that the loop did not stop early: an endpoint that went quiet with commands still
    // unread would leave a counter below 2000.
    EXPECT_EQ(next, std::vector<std::uint32_t>(flooders.size(), kFloodEach));
}

TEST_F(HandServedEndpoint, SilentConnectionsAreClosed) {
    auto silent = Connect();
    auto half = Connect();
    const auto message = platform::EncodeCommandMessage({10, 11});
    // Five of twelve bytes make no command, and a connection that stops there is closed like one
    // that sent nothing.
    half->Write(message.data(), 5);
    // Asking again is harmless, because a closed connection reports end-of-file each time. The
    // greeting was already read in Connect, so no byte is in the way.
    EXPECT_TRUE(ServeUntil([&] { return silent->ClosedByServer(0ms) && half->ClosedByServer(0ms); }));
    EXPECT_EQ(server->QueuedCommands(), 0u);
}

TEST_F(HandServedEndpoint, ASenderWaitingForTheOwnerIsNotSilent) {
    auto sender = Connect();
    // Four commands more than the share, so that exactly four stay unread in the socket while the
    // queue is full.
    sender->WriteNumbered(platform::kMaxQueuedCommandsPerConnection + 4, 0);
    ASSERT_TRUE(ServeUntilQuiet());
    EXPECT_EQ(server->QueuedCommands(), platform::kMaxQueuedCommandsPerConnection);
    // The owner is busy past the silence bound; its sender waited for it.
    std::this_thread::sleep_for(platform::kEndpointSilenceLimit + 500ms);
    // The first service after the long pause comes before any command is taken. This is where a
    // server that counted the wait as silence would close the connection.
    server->Service();
    EXPECT_EQ(TakeAll().size(), platform::kMaxQueuedCommandsPerConnection);
    ASSERT_TRUE(ServeUntilQuiet());
    EXPECT_EQ(TakeAll().size(), 4u) << "the rest, read once there was room";
}

TEST_F(HandServedEndpoint, PastTheConnectionBoundTheLongestSilentGoes) {
    std::vector<std::unique_ptr<RawClient>> idle;
    // Connected one after another, so the first has been silent the longest.
    for (std::size_t i = 0; i < platform::kMaxEndpointConnections; ++i) idle.push_back(Connect());
    // Reaching the bound exactly closes nobody; only the next connection costs one its place.
    EXPECT_FALSE(idle.front()->ClosedByServer(0ms));
    auto sender = Connect();
    EXPECT_TRUE(idle.front()->ClosedByServer(0ms));
    sender->Write(CommandPair{1026, 1026});
    ASSERT_TRUE(ServeUntilQuiet());
    EXPECT_EQ(TakeAll(), (std::vector<CommandPair>{{1026, 1026}}));
}

TEST_F(HandServedEndpoint, OutOfDescriptorsItPausesInsteadOfSpinning) {
    auto silent = Connect();
    // Connected before the limit is lowered, since the client's socket needs a descriptor too. It
    // waits in the backlog, not yet accepted.
    RawClient waiting(server->Path());
    ASSERT_TRUE(waiting.Connected());
    {
        const auto noneLeft = DescriptorLimit::NoneLeft();
        // The connection cannot be accepted without a free descriptor and stays pending. The
        // listening socket alone would then remain readable and wake the owner without end.
        server->Service();
        EXPECT_FALSE(Readable(server->WaitableFd())) << "the waiting connection would be tried again at once";
    }
    EXPECT_TRUE(silent->ClosedByServer(0ms)) << "a descriptor of its own given up for the next try";
    // ReadGreeting gives -2 without waiting until the greeting is there. The limit has been
    // restored by then, so the accept can succeed.
    EXPECT_TRUE(ServeUntil([&] { return waiting.ReadGreeting(0ms) == platform::kCommandGreeting; }))
        << "taken once the pause is over";
}

TEST(CommandEndpoint, StartRemovesOnlyWhatEndedProcessesLeft) {
    testing_support::RuntimeSandbox runtime;
    std::string error;
    const auto folder = platform::CommandEndpointFolder(true, error);
    ASSERT_TRUE(folder) << error;
    // Process ids past the system's largest never run.
    pid_t pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    // If the file cannot be read the value stays 0, and the test stops before it builds names from
    // ids that may belong to running processes.
    ASSERT_GT(pidMax, 0);
    const auto name = [](std::uint32_t tag, pid_t pid) { return std::to_string(tag) + "." + std::to_string(pid); };

    enum class Kind { Socket, ListeningSocket, OtherUsersSocket, PlainFile };
    struct Case {
        std::string name;
        Kind kind;
        // What the start is expected to do with the entry; the cases kept matter as much as those
        // removed.
        bool removed;
    };
    std::vector<Case> cases = {
        {name(kTag, pidMax + 1), Kind::Socket, true},
        {name(kTag, pidMax + 2), Kind::Socket, true},
        {platform::StagingEndpointName(name(kTag, pidMax + 3), 0), Kind::Socket, true},
        {name(kTag, pidMax + 4), Kind::ListeningSocket, false},
        {name(kTag, ::getppid()), Kind::Socket, false},  // its process may still be about to listen
        {platform::StagingEndpointName(name(kTag, ::getppid()), 7), Kind::Socket, false},
        {name(11111, pidMax + 5), Kind::Socket, false},
        {name(kTag, pidMax + 6) + ".x", Kind::Socket, false},
        {name(kTag, pidMax + 7), Kind::PlainFile, false},
    };
    // Handing a socket to another user takes root, so the case is added only then.
    if (::geteuid() == 0) cases.push_back({name(kTag, pidMax + 8), Kind::OtherUsersSocket, false});

    std::vector<int> listening;
    for (const Case& c : cases) {
        const auto path = *folder / c.name;
        if (c.kind == Kind::PlainFile) {
            std::ofstream(path) << "x";
            continue;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // bind creates the socket file, and closing the descriptor does not remove it, which is
        // how an ended process leaves one behind.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << c.name;
        if (c.kind == Kind::OtherUsersSocket) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        // Kept open until after the checks, so that somebody still listens although the process id
        // in the name cannot be running.
        if (c.kind == Kind::ListeningSocket) {
            ASSERT_EQ(::listen(fd, 1), 0);
            listening.push_back(fd);
        } else {
            ::close(fd);
        }
    }

    // Opening is what cleans the folder, so all the entries have to be in place before this call.
    const auto server = platform::CommandEndpointServer::Open(kTag, error);
    ASSERT_TRUE(server) << error;
    // Compares in both directions: a leftover that stays fails just like a foreign entry that
    // disappears.
    for (const Case& c : cases) EXPECT_EQ(!std::filesystem::exists(*folder / c.name), c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::exists(server->Path()));
    for (const int fd : listening) ::close(fd);
}

}  // namespace
