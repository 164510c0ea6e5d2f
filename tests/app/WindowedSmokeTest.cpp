// The desktop game in a real window: under a virtual X server it opens the
// flight test scene, flies a few seconds on real key events (throttle up,
// pull up, roll), writes an F12 screenshot, and leaves through the pause on
// Escape and Enter. Skipped, with a message, where Xvfb or xdotool is not
// installed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool OnPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Starts `args` with extra environment entries, in `dir`; returns its pid (or -1).
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& dir,
            const fs::path& log) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (!log.empty()) {
        if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Waits up to `seconds` for the process to end; its exit status, or -1 if it is still running.
int WaitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (WaitFor(pid, 3.0) < 0) {
        kill(pid, SIGKILL);
        WaitFor(pid, 2.0);
    }
}

template <class F>
bool Eventually(double seconds, F ok) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ok();
}

TEST(WindowedSmoke, FliesOnRealKeysTakesAnF12ShotAndQuitsThroughThePause) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed; windowed smoke test skipped";
    const fs::path game = fs::canonical("/proc/self/exe").parent_path().parent_path() / "aeroduel";
    ASSERT_TRUE(fs::exists(game)) << game;

    const int display = 40 + static_cast<int>(getpid() % 50);
    std::string dpy = ":";
    dpy += std::to_string(display);
    std::string dirName = "aeroduel-smoke-";
    dirName += std::to_string(getpid());
    const fs::path dir = fs::temp_directory_path() / dirName;
    fs::create_directories(dir);
    pid_t xvfb = Start({"Xvfb", dpy, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, {}, dir / "xvfb.log");
    ASSERT_GT(xvfb, 0);
    std::string socketName = "X";
    socketName += std::to_string(display);
    const fs::path socket = fs::path("/tmp/.X11-unix") / socketName;
    if (!Eventually(10.0, [&] { return fs::exists(socket); })) {
        Stop(xvfb);
        GTEST_SKIP() << "Xvfb did not start on " << dpy << "; windowed smoke test skipped";
    }

    const std::string displayEnv = std::string("DISPLAY=").append(dpy);
    pid_t run = Start({game.string(), "--scene", "FlightTest"},
                      {displayEnv, "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"}, dir, dir / "game.log");
    ASSERT_GT(run, 0);
    const std::string x = std::string("DISPLAY=").append(dpy).append(" xdotool ");
    const std::string wid = (dir / "window").string();
    const bool found = Eventually(30.0, [&] {
        return std::system((x + "search --onlyvisible --name AeroDuel > " + wid + " 2>/dev/null").c_str()) == 0 &&
               fs::file_size(wid) > 0;
    });
    if (!found) {
        Stop(run);
        Stop(xvfb);
        FAIL() << "no game window appeared; see " << (dir / "game.log");
    }
    auto send = [&](const std::string& what) {
        return std::system((x + "windowfocus --sync $(head -n1 " + wid + ") " + what).c_str()) == 0;
    };
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the scene's first frames
    EXPECT_TRUE(send("keydown w"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(send("keydown i"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(send("keyup i keydown j"));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(send("keyup j keyup w key F12"));
    const fs::path shot = dir / "aeroduel-1.png";
    EXPECT_TRUE(Eventually(10.0, [&] { return fs::exists(shot) && fs::file_size(shot) > 10000; }))
        << "no F12 screenshot in " << dir;
    EXPECT_TRUE(send("key Escape"));
    // Enter quits once the pause is up. On a busy machine the pause and the
    // first Enter can fall into one frame, so Enter is pressed until it takes.
    int status = -1;
    for (int tries = 0; tries < 20 && status < 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        send("key Return");
        status = WaitFor(run, 0.8);
    }
    EXPECT_EQ(status, 0) << "the game did not leave through the pause; see " << (dir / "game.log");
    if (status < 0) Stop(run);
    Stop(xvfb);
    if (const char* keep = std::getenv("AERODUEL_SHOTS_DIR"); keep && fs::exists(shot)) {
        std::error_code ec;
        fs::copy_file(shot, fs::path(keep) / "windowed_f12.png", fs::copy_options::overwrite_existing, ec);
    }
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
