// The page around the game: device traits, the browser's frame loop,
// IndexedDB-backed storage and the status line.
#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"

// clang-format off
EM_JS(int, aeroduel_is_touch_device, (), {
    var q = new URLSearchParams(window.location.search).get("touch");
    if (q === "1") return 1;
    if (q === "0") return 0;
    var ua = navigator.userAgent || "";
    if (navigator.userAgentData && navigator.userAgentData.mobile) return 1;
    if (/Android|iPhone|iPad|iPod|Mobile|Silk|Kindle/i.test(ua)) return 1;
    // iPadOS presents itself as a Mac with a touch screen.
    if (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1) return 1;
    var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    var fine = window.matchMedia && window.matchMedia("(any-pointer: fine)").matches;
    return coarse && !fine && navigator.maxTouchPoints > 0 ? 1 : 0;
});

EM_JS(void, aeroduel_set_status, (const char* text), {
    var el = document.getElementById("status");
    if (!el) return;
    var s = UTF8ToString(text);
    el.textContent = s;
    el.style.display = s ? "block" : "none";
});

EM_JS(void, aeroduel_mount_storage, (const char* folder), {
    var path = UTF8ToString(folder);
    var finish = function(ok) { _aeroduel_storage_ready(ok ? 1 : 0); };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("AeroDuel: storage folder " + path + " could not be mounted: " + e);
        finish(false);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("AeroDuel: the saved settings could not be read from the browser's storage: " + err);
        finish(!err);
    });
});

EM_JS(void, aeroduel_save_storage, (), {
    if (Module.aeroduelSaving) { Module.aeroduelSaveAgain = true; return; }
    Module.aeroduelSaving = true;
    var save = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn("AeroDuel: the settings could not be written to the browser's storage: " + err);
            if (Module.aeroduelSaveAgain) { Module.aeroduelSaveAgain = false; save(); return; }
            Module.aeroduelSaving = false;
        });
    };
    save();
});
// clang-format on

namespace engine::web {

namespace {

struct Storage {
    std::string folder;
    std::function<void()> ready;
    bool mounted = false;
    bool stamped = false;
    uint64_t stamp = 0;     // the folder's fingerprint at the last save
    double lastCheck = 0.0; // ms
};

Storage& S() {
    static Storage s;
    return s;
}

std::function<void()>& Frame() {
    static std::function<void()> f;
    return f;
}

void RunFrame() {
    if (Frame()) Frame()();
}

} // namespace
} // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void aeroduel_storage_ready(int ok) {
    using namespace engine::web;
    Storage& s = S();
    s.mounted = ok != 0;
    auto ready = std::move(s.ready);
    s.ready = nullptr;
    if (ready) ready();
}

namespace engine::web {
namespace {

// A fingerprint of the folder's names and contents (a few small files):
// file times have whole seconds only, and a changed setting often keeps
// the file's size.
uint64_t FolderStamp(const std::string& folder) {
    DIR* d = opendir(folder.c_str());
    if (!d) return 0;
    uint64_t total = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ULL; };
        for (const char* c = e->d_name; *c; ++c) mix(static_cast<unsigned char>(*c));
        std::string path = folder + "/" + e->d_name;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            unsigned char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                for (size_t i = 0; i < n; ++i) mix(buf[i]);
            std::fclose(f);
        }
        total += h; // order-free: readdir's order is not promised
    }
    closedir(d);
    return total;
}

} // namespace

bool IsTouchDevice() { return aeroduel_is_touch_device() != 0; }

void RunMainLoop(std::function<void()> frame) {
    Frame() = std::move(frame);
    // Started from an asynchronous callback, not from main: there is no C
    // stack to unwind, so the call returns and the browser takes over.
    emscripten_set_main_loop(RunFrame, 0, 0);
}

void StopMainLoop() { emscripten_cancel_main_loop(); }

void MountPersistentFolder(const std::string& folder, std::function<void()> ready) {
    Storage& s = S();
    s.folder = folder;
    s.ready = std::move(ready);
    aeroduel_mount_storage(s.folder.c_str());
}

void SavePersistentFolderIfChanged(bool now) {
    Storage& s = S();
    if (!s.mounted) return;
    // Settings change a few times a minute at most: a look four times a
    // second is plenty, and the page's hiding asks for one at once.
    double t = emscripten_get_now();
    if (!now && s.stamped && t - s.lastCheck < 250.0) return;
    s.lastCheck = t;
    uint64_t stamp = FolderStamp(s.folder);
    if (!s.stamped) {
        s.stamped = true; // what was loaded is already stored
        s.stamp = stamp;
        return;
    }
    if (stamp == s.stamp) return;
    s.stamp = stamp;
    aeroduel_save_storage();
}

void SetPageStatus(const std::string& text) { aeroduel_set_status(text.c_str()); }

} // namespace engine::web
