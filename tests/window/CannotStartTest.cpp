// A display the game cannot run on is the player's to see, never a quiet
// headless run: without an OpenGL 3.3 core context the window draws with
// OpenGL ES 3.0; with neither the game says why in one line on standard
// error and in a message box, and exits with status 1 once the box is
// dismissed. The game runs as a child process on this program's X server;
// Mesa's version overrides take the contexts away.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would otherwise rewrite the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoxTitle = "Zombie Town cannot start";

struct Ended {
    int status = -1;     // as waitpid gives it
    std::string err;     // standard error
    bool boxSeen = false;
};

fs::path Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(ZT_BINARY_DIR) / "test-data" / (std::string("CannotStart.") + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A window's title: _NET_WM_NAME (UTF-8, what SDL sets), else WM_NAME.
std::string TitleOf(Display* display, Window window) {
    std::string title;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &left, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    char* name = nullptr;
    if (title.empty() && XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The top-level window called `title`, or None.
Window FindWindow(Display* display, const char* title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return None;
    for (unsigned i = 0; i < count && found == None; ++i)
        if (TitleOf(display, children[i]) == title) found = children[i];
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the player closes a window.
void AskToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Runs `program` with `args` and the extra environment, on this display. A
// message box it shows is dismissed as a player would; the run ends when the
// program does (CTest's limit guards a program that never ends). `onWindow`,
// if given, is called with the game's window once it is there and closes it.
Ended RunProgram(const fs::path& program, std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env,
          const fs::path& dir, const std::function<void(Display*, Window)>& onWindow = {}) {
    const std::string errFile = (dir / "stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        std::string path = program.string();
        argv.push_back(path.data());
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    Ended ended;
    // The game's windows come and go while they are looked at: a window gone
    // between listing and reading it is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    for (;;) {
        if (waitpid(pid, &ended.status, WNOHANG) == pid) break;
        if (display) {
            if (Window box = FindWindow(display, kBoxTitle); box != None) {
                ended.boxSeen = true;
                AskToClose(display, box);
            }
            if (Window game = onWindow ? FindWindow(display, "Zombie Town") : None; game != None) {
                onWindow(display, game);
                AskToClose(display, game);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (display) XCloseDisplay(display);
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    ended.err = text.str();
    return ended;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const fs::path kGame = fs::path(ZT_BINARY_DIR) / "src" / "zombietown";

class CannotStart : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display (CTest runs these under xvfb-run)";
        dir_ = Scratch();
    }
    fs::path dir_;
};

TEST_F(CannotStart, WithoutDesktopGl33TheWindowDrawsWithOpenGlEs30) {
    const Ended ended = RunProgram(kGame, {"--frames", "20", "--verbose", "--data-dir", "data"},
                            {{"MESA_GL_VERSION_OVERRIDE", "3.0"}}, dir_);
    EXPECT_FALSE(ended.boxSeen);
    ASSERT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.status << "\n" << ended.err;
    EXPECT_NE(ended.err.find("the window draws with OpenGL ES 3.0"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("does not compile"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("does not link"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("running headless"), std::string::npos) << ended.err;
}

TEST_F(CannotStart, WithNeitherContextOneLineNamesWhatWasAskedAndABoxShowsIt) {
    const Ended ended = RunProgram(kGame, {"--frames", "20", "--data-dir", "data"},
                            {{"MESA_GL_VERSION_OVERRIDE", "3.0"}, {"MESA_GLES_VERSION_OVERRIDE", "2.0"}}, dir_);
    EXPECT_TRUE(ended.boxSeen);
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << ended.status << "\n" << ended.err;
    const auto lines = LinesOf(ended.err);
    ASSERT_EQ(lines.size(), 1u) << ended.err;
    EXPECT_NE(lines[0].find("OpenGL 3.3 core"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("OpenGL ES 3.0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("said"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(dir_ / "data" / "SavedGame.json")) << "the game ran after all";
}

TEST_F(CannotStart, TheWindowShowsTheGamesIcon) {
    std::vector<unsigned long> icon;
    const Ended ended = RunProgram(kGame, {"--data-dir", "data"}, {}, dir_, [&icon](Display* display, Window window) {
        if (!icon.empty()) return;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 16, False,
                               XA_CARDINAL, &type, &format, &items, &left, &data) == Success && data) {
            // 32-bit items arrive as longs: width, height, then ARGB pixels.
            const auto* words = reinterpret_cast<const unsigned long*>(data);
            icon.assign(words, words + items);
            XFree(data);
        }
    });
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << ended.status << "\n" << ended.err;
    ASSERT_GE(icon.size(), 2u) << "the window has no icon";
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    ASSERT_EQ(icon.size(), 2u + 64u * 64u);
    // The sight's pale ring crosses the icon's middle row; its corners are clear.
    const auto at = [&icon](int x, int y) { return icon[2 + static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] & 0xffffffffu; };
    EXPECT_EQ(at(0, 0) >> 24, 0u) << std::hex << at(0, 0);
    int pale = 0;
    for (int x = 0; x < 64; ++x) pale += (at(x, 29) & 0xff) > 0xc0 && ((at(x, 29) >> 8) & 0xff) > 0xc0;
    EXPECT_GT(pale, 0);
}

}  // namespace
