// The real programs under a display of the test's own: the previewer, the
// hive CLI, the sender, and xdotool/xprop/import to look at the window.

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <regex>

namespace {

using testing_support::ChildProcess;
using testing_support::RunProgram;
namespace fs = std::filesystem;

// The window title is this prefix and the last part of the scene's path.
const std::string kPrefix = "Pelorin Studio Previewer: ";
// The previewer takes the scene for a reload from the tmpfile value under this hive key;
// SetTmpfile() writes it.
const std::string kConfigKey = "HKLM\\Software\\Tessmark, Inc.\\drellstudio\\Config";

// The tools end their output with a newline; without it the answers can be compared exactly.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Polls `probe` until it gives a non-empty answer, within a generous bound.
std::string WaitForAnswer(const std::function<std::string()>& probe) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        std::string answer = probe();
        // The probe runs before the clock is looked at, so it is tried at least once. After the
        // deadline its last answer comes back even if empty, so callers have to check for that. A
        // probe that blocks is not cut short.
        if (!answer.empty() || std::chrono::steady_clock::now() > end) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Each test has a temporary folder with its own hive and runtime directory. Previewers and tools
// are started with the same m_env, which is how a sender finds the previewers of its own test and
// not those of another.
class PreviewerEndToEnd : public ::testing::Test {
protected:
    // The launcher gives this program a display of its own; a second server
    // per test would only race the suite's others for a display number.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "needs the display the test launcher starts";
        fs::create_directories(m_dir.Path() / "run");
        // The runtime directory is given to its owner alone; AnotherUserIsRefused relies on that
        // before it opens the folders up.
        fs::permissions(m_dir.Path() / "run", fs::perms::owner_all);
        // An entry of std::nullopt removes the variable. Without WAYLAND_DISPLAY the previewer
        // opens its window on the X display, where xdotool can find it.
        m_env = {{"DISPLAY", display},
                 {"WAYLAND_DISPLAY", std::nullopt},
                 {"PELORIN_HIVE", m_dir / "hive"},
                 {"XDG_RUNTIME_DIR", m_dir / "run"}};
    }
    // The process handles go while m_dir, with the hive and the sockets, is still there.
    void TearDown() override { m_previewers.clear(); }

    ChildProcess& StartPreviewer(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), PELORINPR_PATH);
        // Held by pointer, so the reference returned stays good when a later call makes the vector
        // grow; EndpointLeftByACrashHarmsNothing uses two at once.
        m_previewers.push_back(std::make_unique<ChildProcess>(arguments, m_env));
        return *m_previewers.back();
    }
    testing_support::Finished RunTool(const std::vector<std::string>& argv) { return RunProgram(argv, m_env); }
    // The visible top-level window of the process whose name matches.
    std::string FindWindow(pid_t pid, const std::string& namePattern) {
        return WaitForAnswer([&] {
            const auto found =
                RunTool({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", namePattern});
            // Several windows may match, one id to a line, and the first is taken. With no match
            // the output is empty, which makes WaitForAnswer() ask again.
            return Trimmed(found.out.substr(0, found.out.find('\n')));
        });
    }
    std::string WindowName(const std::string& window) { return Trimmed(RunTool({"xdotool", "getwindowname", window}).out); }
    std::string WaitForTitle(const std::string& window, const std::string& title) {
        std::string seen;
        WaitForAnswer([&] {
            seen = WindowName(window);
            return seen == title ? seen : std::string();
        });
        // Returns the last title seen, not whether it matched, so a failed comparison in the test
        // shows what the window really said.
        return seen;
    }
    void SetTmpfile(const std::string& path) {
        ASSERT_EQ(RunTool({HIVECTL_PATH, "set", kConfigKey, "tmpfile", path}).status, 0);
    }
    // A window is painted some moments after it is mapped: a picture of one
    // colour only is taken again.
    fs::path Screenshot(const std::string& window, const std::string& name) {
        fs::create_directories(ARTIFACT_DIR);
        const fs::path file = fs::path(ARTIFACT_DIR) / name;
        const std::string colours = WaitForAnswer([&] {
            // Bounded: import waits for ever for a window that has gone.
            if (RunTool({"timeout", "-k", "5", "20", "import", "-window", window, file.string()}).status != 0) {
                return std::string();
            }
            // %k is the number of different colours in the picture. A count of 1 is turned into an
            // empty answer below, which has the picture taken again.
            const std::string count = Trimmed(RunTool({"identify", "-format", "%k", file.string()}).out);
            return count == "1" ? std::string() : count;
        });
        EXPECT_FALSE(colours.empty()) << name << ": the window was never seen painted";
        return file;
    }

    testing_support::TempDir m_dir;
    testing_support::Environment m_env;
    std::vector<std::unique_ptr<ChildProcess>> m_previewers;
};

TEST_F(PreviewerEndToEnd, TitledAndTaggedWindowReloadsWhenAnotherProgramAsks) {
    // The blanks around the path must not reach the title. No scene file is made here either: the
    // title comes from the path alone.
    ChildProcess& previewer = StartPreviewer({"  " + (m_dir / "scenes/park.x3d") + " \t"});
    const std::string window = FindWindow(previewer.Pid(), "^Pelorin Studio Previewer: ");
    ASSERT_FALSE(window.empty()) << previewer.Err();
    EXPECT_EQ(WindowName(window), kPrefix + "park.x3d");
    EXPECT_EQ(Trimmed(RunTool({"xprop", "-id", window, "_PELORIN_WINDOW_TAG"}).out),
              "_PELORIN_WINDOW_TAG(CARDINAL) = 22477");
    // One process id to a line. The exact comparison also shows that no other previewer is listed.
    EXPECT_EQ(RunTool({RELOAD_PATH, "--list"}).out, std::to_string(previewer.Pid()) + "\n");
    const fs::path shot = Screenshot(window, "pelorinpr-frame.png");
    EXPECT_GT(fs::file_size(shot), 0u);

    SetTmpfile("/elsewhere/lake.x3d");
    // Sent to this one process; the second reload, further down, names none and goes to all of
    // them.
    const auto sent = RunTool({RELOAD_PATH, "--pid", std::to_string(previewer.Pid())});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(WaitForTitle(window, kPrefix + "lake.x3d"), kPrefix + "lake.x3d");

    // A path with a drive letter and backslashes must be cut at the last backslash, giving
    // pond.x3d.
    SetTmpfile("C:\\scenes\\pond.x3d");
    EXPECT_EQ(RunTool({RELOAD_PATH}).status, 0) << "to every previewer";
    EXPECT_EQ(WaitForTitle(window, kPrefix + "pond.x3d"), kPrefix + "pond.x3d");
    EXPECT_TRUE(previewer.Running());
}

TEST_F(PreviewerEndToEnd, AnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ChildProcess& previewer = StartPreviewer({"/s/park.x3d"});
    const std::string window = FindWindow(previewer.Pid(), "^Pelorin Studio Previewer: ");
    ASSERT_FALSE(window.empty()) << previewer.Err();
    // Set before the attempts, so a reload that got through would change the title to
    // intruder.x3d.
    SetTmpfile("/s/intruder.x3d");

    // The sender itself run as another user, with the folders still private: it has to fail and
    // say so.
    const auto asNobody = RunTool({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", RELOAD_PATH});
    EXPECT_EQ(asNobody.status, 1);
    EXPECT_FALSE(asNobody.err.empty());

    // Even with every folder opened to all, a connection of another user is
    // closed before any message is read.
    const fs::path folder = m_dir.Path() / "run/pelorin";
    const fs::path endpoint = folder / ("22477." + std::to_string(previewer.Pid()));
    fs::permissions(m_dir.Path(), fs::perms::all);
    fs::permissions(m_dir.Path() / "run", fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(endpoint, fs::perms::all);
    // The child reports through its exit status: 0 for closed as expected, 10 when it could not
    // change user, 11 when it could not connect, 12 when the connection was not closed.
    const pid_t child = ::fork();
    if (child == 0) {
        // Group before user, as the right to change the group goes with the user id.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, endpoint.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(11);
        // The reload message byte by byte: the magic, then 1026 twice, each as 2, 4, 0, 0 with the
        // low byte first (4 * 256 + 2).
        const unsigned char reload[12] = {'W', 'M', 'C', '1', 2, 4, 0, 0, 2, 4, 0, 0};
        ::send(fd, reload, sizeof reload, MSG_NOSIGNAL);
        pollfd waiting{fd, POLLIN, 0};
        unsigned char greeting = 0;
        // Closed unread: end-of-file, or a reset when our message was still unread.
        const bool answered = ::poll(&waiting, 1, 20000) == 1;
        const ssize_t n = ::recv(fd, &greeting, 1, 0);
        const bool closed = answered && (n == 0 || (n < 0 && errno == ECONNRESET));
        ::_exit(closed ? 0 : 12);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    // A reload that was wrongly accepted would need a moment to reach the title, so the check
    // waits for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(WindowName(window), kPrefix + "park.x3d");
    EXPECT_TRUE(previewer.Running());
}

TEST_F(PreviewerEndToEnd, AboutBoxAndExitByCommandsThenTheEndpointIsGone) {
    ChildProcess& previewer = StartPreviewer({"/s/park.x3d"});
    const std::string window = FindWindow(previewer.Pid(), "^Pelorin Studio Previewer: ");
    ASSERT_FALSE(window.empty()) << previewer.Err();
    const fs::path endpoint = m_dir.Path() / "run/pelorin" / ("22477." + std::to_string(previewer.Pid()));
    EXPECT_TRUE(fs::exists(endpoint));

    // The sender takes any pair of numbers, not just a reload; this one brings up the about box.
    EXPECT_EQ(RunTool({RELOAD_PATH, "57664", "0"}).status, 0);
    const std::string about = FindWindow(previewer.Pid(), "^About Pelorin Player$");
    ASSERT_FALSE(about.empty());
    Screenshot(about, "pelorinpr-about.png");
    // The key press goes to whichever window has the focus, so --sync waits until the box has it.
    // Otherwise Return could be lost and the box would stay open.
    RunTool({"xdotool", "windowfocus", "--sync", about});
    RunTool({"xdotool", "key", "Return"});
    // A search without a match exits with a non-zero status, which here means the box has gone.
    EXPECT_EQ(WaitForAnswer([&] {
                  return RunTool({"xdotool", "search", "--onlyvisible", "--name", "^About Pelorin Player$"}).status != 0
                             ? "closed"
                             : "";
              }),
              "closed");

    EXPECT_EQ(RunTool({RELOAD_PATH, "57665", "0"}).status, 0);
    // Wait() returns once the process has ended, so the endpoint is looked for after the previewer
    // has had its chance to remove it.
    EXPECT_EQ(previewer.Wait(), 0);
    EXPECT_FALSE(fs::exists(endpoint));
}

TEST_F(PreviewerEndToEnd, EndpointLeftByACrashHarmsNothing) {
    ChildProcess& crashed = StartPreviewer({"/s/first.x3d"});
    ASSERT_FALSE(FindWindow(crashed.Pid(), "^Pelorin Studio Previewer: ").empty());
    // SIGKILL cannot be caught, so the previewer gets no chance to tidy up and its socket file
    // stays behind. The assertion below makes sure of that, as the rest of the test depends on it.
    crashed.Signal(SIGKILL);
    crashed.Wait();
    ASSERT_TRUE(fs::exists(m_dir.Path() / "run/pelorin" / ("22477." + std::to_string(crashed.Pid()))));

    ChildProcess& next = StartPreviewer({"/s/second.x3d"});
    const std::string window = FindWindow(next.Pid(), "^Pelorin Studio Previewer: ");
    ASSERT_FALSE(window.empty()) << next.Err();
    // The leftover socket is still in the folder but must not be listed.
    EXPECT_EQ(RunTool({RELOAD_PATH, "--list"}).out, std::to_string(next.Pid()) + "\n");
    SetTmpfile("/s/third.x3d");
    EXPECT_EQ(RunTool({RELOAD_PATH}).status, 0);
    EXPECT_EQ(WaitForTitle(window, kPrefix + "third.x3d"), kPrefix + "third.x3d");
    // Asking for the dead process by its id is an error, while the reload sent to all of them
    // above passed over it and succeeded.
    const auto stale = RunTool({RELOAD_PATH, "--pid", std::to_string(crashed.Pid())});
    EXPECT_EQ(stale.status, 1);
}

TEST_F(PreviewerEndToEnd, WithoutADisplayExitsWithStatus2) {
    auto env = m_env;
    env["DISPLAY"] = std::nullopt;
    const auto unset = RunProgram({PELORINPR_PATH, "/s/park.x3d"}, env);
    EXPECT_EQ(unset.status, 2);
    EXPECT_EQ(unset.err, "pelorinpr: no display (DISPLAY is not set); the previewer needs one\n");

    // Now the variable is set but no server answers there. The message is searched for, not
    // compared whole, so other lines on standard error do no harm.
    env["DISPLAY"] = ":4242";
    const auto unreachable = RunProgram({PELORINPR_PATH, "/s/park.x3d"}, env);
    EXPECT_EQ(unreachable.status, 2);
    EXPECT_NE(unreachable.err.find("pelorinpr: cannot open the display :4242\n"), std::string::npos)
        << unreachable.err;
}

TEST(PreviewerInstall, VersionFactsInTheBinaryAndTheDesktopEntry) {
    const std::string binary = testing_support::ReadFile(PELORINPR_PATH);
    for (const char* fact : {"FileVersion=1.0.1.9\n", "ProductVersion=1.0.1.9\n",
                             "FileDescription=Pelorin Studio Previewer\n", "InternalName=PelorinPrev\n",
                             "OriginalFilename=PelorinPr.EXE\n", "ProductName=Pelorin Player Ziz3E Player\n"}) {
        EXPECT_NE(binary.find(fact), std::string::npos) << fact;
    }

    testing_support::TempDir prefix;
    // Installs the previewer component alone from the build folder into a temporary prefix, so the
    // system's own folders stay untouched.
    const auto installed = RunProgram(
        {CMAKE_COMMAND_PATH, "--install", BUILD_DIR, "--component", "previewer", "--prefix", prefix.Path().string()});
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_TRUE(fs::exists(prefix.Path() / "bin/pelorinpr"));
    EXPECT_TRUE(fs::exists(prefix.Path() / "bin/pelorinpr-reload"));
    for (const char* size : {"16x16", "32x32", "48x48"}) {
        EXPECT_TRUE(fs::exists(prefix.Path() / "share/icons/hicolor" / size / "apps/pelorinpr.png")) << size;
    }
    // The desktop entry repeats the version facts looked for in the binary, so a change of version
    // has to reach both.
    const std::string entry = testing_support::ReadFile(prefix / "share/applications/pelorinpr.desktop");
    for (const char* line : {"[Desktop Entry]\n", "Name=Pelorin Studio Previewer\n", "Exec=pelorinpr %f\n",
                             "Icon=pelorinpr\n", "X-Pelorin-FileVersion=1.0.1.9\n",
                             "X-Pelorin-InternalName=PelorinPrev\n", "X-Pelorin-OriginalFilename=PelorinPr.EXE\n",
                             "X-Pelorin-ProductName=Pelorin Player Ziz3E Player\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
}

}  // namespace
