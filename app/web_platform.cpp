#include "app/web_platform.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include "raylib.h"

namespace {

constexpr const char* kRecordPath = "userdata.qrud";

// What tells one version of the record file from the next: the game replaces the file whole, and a
// replaced file is a new node with a new number.
struct FileIdentity {
    ino_t node = 0;
    off_t size = 0;
    time_t modified = 0;
    bool exists = false;

    bool operator!=(const FileIdentity& other) const {
        return node != other.node || size != other.size || modified != other.modified ||
               exists != other.exists;
    }
};

FileIdentity identityOf(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) {
        return {};
    }
    return FileIdentity{info.st_ino, info.st_size, info.st_mtime, true};
}

FileIdentity storedRecord;  // the version the page last copied into its storage or loaded from it
bool storedRecordKnown = false;

// clang-format off
// What belongs to the page is in its scripts: the fullscreen and the messages in web/page.js, the
// browser's storage in web/shell.js.
EM_JS(void, handFullscreenToPage, (), { Module.quarnetPage.takeFullscreen(); });
EM_JS(void, storeRecordInBrowser, (), { Module.quarnetPage.storeRecord(); });
EM_JS(void, showRunEnded, (const char* reason), { Module.quarnetPage.runEnded(UTF8ToString(reason)); });

// Resolves at the first display refresh at or after the moment the next frame is due. A refresh
// that comes less than a quarter of a frame early counts as due, so that the jitter of a 60 Hz
// display does not skip frames, while a 120 Hz display runs a frame at every second refresh. A
// frame that is already late runs at once; after a long stall (a hidden tab) the schedule starts
// afresh.
EM_ASYNC_JS(void, waitForDueFrame, (), {
    const period = 1000 / 60;
    const now = performance.now();
    if (Module.quarnetFrameDue === undefined || now - Module.quarnetFrameDue > 4 * period) {
        Module.quarnetFrameDue = now;
    }
    Module.quarnetFrameDue += period;
    if (now >= Module.quarnetFrameDue) {
        return;
    }
    await new Promise((resolve) => {
        const onRefresh = (time) => {
            if (time < Module.quarnetFrameDue - period / 4) {
                requestAnimationFrame(onRefresh);
            } else {
                resolve();
            }
        };
        requestAnimationFrame(onRefresh);
    });
});
// clang-format on

}  // namespace

void adaptWindowToPage() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             nullptr);
    handFullscreenToPage();
    SetExitKey(KEY_NULL);
}

void waitForNextFrame() {
    waitForDueFrame();
}

void persistRecordIfWritten() {
    FileIdentity now = identityOf(kRecordPath);
    if (!storedRecordKnown) {
        // The first call sees the record as the page loaded it from storage.
        storedRecord = now;
        storedRecordKnown = true;
        return;
    }
    if (now != storedRecord && now.exists) {
        storeRecordInBrowser();
        storedRecord = now;
    }
}

void reportRunEnded(const char* reason) {
    showRunEnded(reason);
}
